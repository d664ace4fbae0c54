#pragma once
// A sound in the one format every audio output plays, converted once and
// played any number of times; and the conversion into it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nuv {

enum TSampleFormat { sfU8, sfS16, sfS32, sfF32 };  // little-endian

struct TPcmFormat {
    TSampleFormat Format = sfS16;
    int Channels = 2;
    int Rate = 44100;
};

// 16-bit stereo at 44.1 kHz. A device that runs otherwise converts on its
// own; fixing the format here lets a sound be converted before any device
// is open, and the same way on every backend.
constexpr TPcmFormat kDeviceFormat{sfS16, 2, 44100};

// The longest sound played. Sound effects last a second or two; ten
// seconds bounds a conversion to 1.7 MB and a few milliseconds of the
// loop's time, where a header claiming 1 Hz would otherwise ask for hours.
constexpr int64_t kMaxClipMs = 10000;

struct TAudioClip {
    TPcmFormat Source;          // the sound as it was stored
    int64_t SourceFrames = 0;
    std::vector<int16_t> Samples;  // interleaved frames in kDeviceFormat

    int64_t Frames() const { return static_cast<int64_t>(Samples.size()) / kDeviceFormat.Channels; }
    uint32_t DurationMs() const;
};

// Converts whole frames of samples to kDeviceFormat; null for a format this
// cannot convert or a sound longer than kMaxClipMs. The clip's first and
// last two milliseconds fade in and out, so a sound that starts or stops
// away from zero does not click.
std::shared_ptr<const TAudioClip> ConvertClip(const TPcmFormat& format, const uint8_t* samples, size_t size);

}  // namespace nuv
