#pragma once
// Reads the sound out of a RIFF WAVE image: integer PCM of 8, 16, 24 or 32
// bits, or IEEE float of 32 or 64 bits, 1 to 8 channels (also in the
// extensible form). Chunk sizes are never trusted beyond the bytes given; a
// data chunk cut short keeps the whole frames that are there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend/AudioClip.h"

namespace nuv {

struct TWaveSound {
    TPcmFormat Format;
    // Points into the image, or into Converted when the samples had to be
    // widened or narrowed to a format the output takes (24-bit, 64-bit).
    const uint8_t* Samples = nullptr;
    size_t Size = 0;
    std::vector<uint8_t> Converted;
    int64_t Frames() const;
};

// False when the image is no WAVE sound this player can play, also when it
// lasts longer than kMaxClipMs.
bool ParseWave(const uint8_t* data, size_t size, TWaveSound& sound);

}  // namespace nuv
