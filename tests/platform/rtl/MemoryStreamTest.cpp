/*
 * Tests TReadOnlyMemoryStream over a five-byte array. Reads and seeks move one position, reads at
 * the end come back short, and writes or resizes throw.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {

// Read where the bytes lie, sought like any stream, and never written.
TEST(ReadOnlyMemoryStream, ReadsAndSeeksInPlaceAndRefusesWrites)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    TReadOnlyMemoryStream stream(bytes, sizeof bytes);
    uint8_t got[4] = {};
    EXPECT_EQ(stream.Read(got, 2), 2);
    EXPECT_EQ(got[1], 2);
    // Seek returns the new position: 5 - 1 = 4.
    EXPECT_EQ(stream.Seek(-1, soEnd), 4);
    EXPECT_EQ(stream.Read(got, 4), 1) << "a read past the end is short";
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(stream.Read(got, 4), 0);
    EXPECT_THROW(stream.Seek(-1, soBeginning), EStreamError);
    stream.SetPosition(0);
    EXPECT_THROW(stream.WriteBuffer(got, 1), EWriteError);
    EXPECT_THROW(stream.SetSize(2), EStreamError);
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(bytes[0], 1);
}

}  // namespace
}  // namespace nuv
