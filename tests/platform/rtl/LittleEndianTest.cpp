/*
 * Tests AppendLE, GetLE and PutLE. Values are stored low byte first and read back at byte offsets,
 * and any field reaching past the buffer throws instead of touching it.
 */
#include "platform/rtl/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

using namespace nuv;

TEST(LittleEndian, FieldsRoundTripLowByteFirst)
{
    std::vector<uint8_t> out;
    AppendLE<uint16_t>(out, 0x0102);
    AppendLE<int32_t>(out, -2);
    AppendLE<double>(out, 1.5);
    // -2 is FE FF FF FF in two's complement, and the double's eight bytes fill offsets 6 to 13.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_EQ(GetLE<uint16_t>(out), 0x0102);
    EXPECT_EQ(GetLE<int32_t>(out, 2), -2);
    // The same four bytes read as unsigned give 0xFFFFFFFE.
    EXPECT_EQ(GetLE<uint32_t>(out, 2), 0xFFFFFFFEu);
    EXPECT_EQ(GetLE<double>(out, 6), 1.5);

    uint8_t field[6] = {};
    PutLE(field, 2, uint32_t(0xA1B2C3D4));
    EXPECT_EQ(GetLE<uint32_t>(field, 2), 0xA1B2C3D4u);
    EXPECT_EQ(field[2], 0xD4);
}

// A field that does not lie wholly inside the bytes is refused, also where
// offset + width would wrap around.
TEST(LittleEndian, FieldsBeyondTheEndAreRefused)
{
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(GetLE<uint32_t>(bytes, 0), 0x04030201u);
    EXPECT_THROW(GetLE<uint32_t>(bytes, 1), EReadError);
    EXPECT_THROW(GetLE<uint16_t>(bytes, 4), EReadError);
    EXPECT_THROW(GetLE<uint16_t>(bytes, SIZE_MAX), EReadError);
    EXPECT_THROW(GetLE<uint8_t>(std::span<const uint8_t>{}), EReadError);
    EXPECT_THROW(PutLE(bytes, 3, uint16_t(7)), EWriteError);
    // PutLE threw before writing any byte, so byte 3 keeps its 4.
    EXPECT_EQ(bytes[3], 4);
}
