#pragma once
// Builds small WAVE images for the sound tests: a 16-byte fmt chunk (40
// with the extensible form) and a data chunk of `frames` frames, each
// sample byte counting up from 1.
#include <cstdint>
#include <cstring>
#include <vector>

namespace nuv::testing {

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline std::vector<uint8_t> WaveImage(uint16_t tag, uint16_t bits, uint16_t channels, uint32_t rate,
                                      uint32_t frames, const std::vector<uint8_t>& samples = {})
{
    bool extensible = tag == 0xFFFE;
    uint16_t align = static_cast<uint16_t>(bits / 8 * channels);
    uint32_t dataSize = samples.empty() ? frames * align : static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, 4 + 8 + (extensible ? 40 : 16) + 8 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, extensible ? 40 : 16);
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * align);
    Put16(out, align);
    Put16(out, bits);
    if (extensible) {
        Put16(out, 22);
        Put16(out, bits);
        Put32(out, 3);
        Put16(out, 1);  // PCM sub-format
        out.insert(out.end(), 14, 0);
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataSize);
    if (samples.empty())
        for (uint32_t i = 0; i < dataSize; ++i)
            out.push_back(static_cast<uint8_t>(i + 1));
    else
        out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

}  // namespace nuv::testing
