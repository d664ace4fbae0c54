/*
 * Builds test byte streams by appending fields with Put, which writes the low byte first.
 * InfoStream and CoreStream write their header fields in order and then append the palette and
 * pixel bytes unchanged. Nothing checks that those sizes match the header, so callers can build
 * both valid and deliberately inconsistent streams.
 */
#pragma once
// Hand-built channel "Data" streams: the 40-byte and 12-byte header layouts.
#include <cstdint>
#include <vector>

namespace nuv::testing {

inline void Put(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    // For example, Put(out, 0x1234, 2) appends 0x34 then 0x12.
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// n palette entries, entry i being (i, i, i, 0) cut to a byte.
inline std::vector<uint8_t> Ramp(int n)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    return out;
}

inline std::vector<uint8_t> InfoStream(int32_t width, int32_t height, uint32_t coloursUsed,
                                       const std::vector<uint8_t>& palette, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out;
    // In order: the header size, width, height, 1, bits per pixel 8, four zero fields, the
    // colours-used count, and a final zero. These add up to 40 bytes. A negative height keeps its
    // two's-complement bits through the cast.
    Put(out, 40, 4);
    Put(out, uint32_t(width), 4);
    Put(out, uint32_t(height), 4);
    Put(out, 1, 2);
    Put(out, 8, 2);
    for (int i = 0; i < 4; ++i)
        Put(out, 0, 4);
    Put(out, coloursUsed, 4);
    Put(out, 0, 4);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline std::vector<uint8_t> CoreStream(uint16_t width, uint16_t height, uint16_t bits,
                                       const std::vector<uint8_t>& triples, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out;
    // The fields are a 4-byte size and then four 2-byte fields: 4 + 2 + 2 + 2 + 2 = 12 bytes.
    Put(out, 12, 4);
    Put(out, width, 2);
    Put(out, height, 2);
    Put(out, 1, 2);
    Put(out, bits, 2);
    out.insert(out.end(), triples.begin(), triples.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace nuv::testing
