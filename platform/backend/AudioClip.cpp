/*
 * Converts stored PCM sound in any of four sample formats, and at any channel count and rate, into
 * 16-bit stereo clips at the device rate. ConvertClip checks the format, refuses over-long sounds
 * before allocating, sizes the clip, then runs the Resample instance for the format. Resample
 * reads frames through Sample, interpolates them, fades the edges and writes through ToDevice.
 */
#include "platform/backend/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nuv {

namespace {

// Bytes per sample, indexed by TSampleFormat in enum order.
constexpr int kWidths[] = {1, 2, 4, 4};
// 44100 / 500 = 88 frames by integer division.
constexpr int64_t kRampFrames = kDeviceFormat.Rate / 500;  // 2 ms

template <TSampleFormat F>
float Sample(const uint8_t* p)
{
    if constexpr (F == sfU8) {
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    } else if constexpr (F == sfS16) {
        return static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8)) / 32768.0f;
    } else if constexpr (F == sfS32) {
        auto v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
        return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    } else {
        uint32_t bits = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        float v;
        std::memcpy(&v, &bits, 4);
        // NaN and infinities play as silence.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
}

int16_t ToDevice(float v, float gain)
{
    float scaled = v * gain * 32768.0f;
    // Clamped before the cast: a sample of 1.0 at gain 1 scales to 32768, which int16_t cannot
    // hold.
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Linear interpolation between source frames, stepped in 32.32 fixed point:
// a sound effect needs no better, and it costs a few nanoseconds a frame.
template <TSampleFormat F>
void Resample(const TPcmFormat& from, const uint8_t* samples, int64_t inFrames, TAudioClip& clip)
{
    const size_t frameBytes = static_cast<size_t>(kWidths[F]) * from.Channels;
    // Only the first two channels are read; frameBytes still strides over all of them. Mono reads
    // one sample for both sides.
    const size_t right = from.Channels > 1 ? kWidths[F] : 0;  // mono plays on both sides
    const int64_t outFrames = clip.Frames();
    // At 22050 Hz the step is 0x80000000, half a source frame per output frame.
    const uint64_t step = (static_cast<uint64_t>(from.Rate) << 32) / kDeviceFormat.Rate;
    // At least 1, so the division by ramp is defined even for a very short clip.
    const int64_t ramp = std::max<int64_t>(1, std::min(kRampFrames, outFrames / 4));
    uint64_t pos = 0;
    int16_t* out = clip.Samples.data();
    for (int64_t j = 0; j < outFrames; ++j, pos += step) {
        const auto i = static_cast<int64_t>(pos >> 32);
        const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const uint8_t* a = samples + static_cast<size_t>(i) * frameBytes;
        // The last source frame interpolates with itself.
        const uint8_t* b = i + 1 < inFrames ? a + frameBytes : a;
        // Counts frames from the nearer end: with ramp 88, frame 0 gets gain 1/88.
        const float edge = static_cast<float>(std::min({ramp, j + 1, outFrames - j}));
        const float gain = edge >= static_cast<float>(ramp) ? 1.0f : edge / static_cast<float>(ramp);
        const float l = Sample<F>(a), r = Sample<F>(a + right);
        *out++ = ToDevice(l + (Sample<F>(b) - l) * t, gain);
        *out++ = ToDevice(r + (Sample<F>(b + right) - r) * t, gain);
    }
}

}  // namespace

// Truncates: 88200 frames give 2000 ms.
uint32_t TAudioClip::DurationMs() const { return static_cast<uint32_t>(Frames() * 1000 / kDeviceFormat.Rate); }

std::shared_ptr<const TAudioClip> ConvertClip(const TPcmFormat& format, const uint8_t* samples, size_t size)
{
    // A zero rate or channel count would divide by zero below.
    if (format.Channels < 1 || format.Rate < 1 || format.Format < sfU8 || format.Format > sfF32)
        return nullptr;
    // A trailing partial frame is dropped; zero bytes give an empty clip, not null.
    const auto inFrames = static_cast<int64_t>(size / (static_cast<size_t>(kWidths[format.Format]) * format.Channels));
    // Checked before anything is allocated or converted.
    if (inFrames > kMaxClipMs * format.Rate / 1000)
        return nullptr;
    auto clip = std::make_shared<TAudioClip>();
    clip->Source = format;
    clip->SourceFrames = inFrames;
    // Rounds up: 3 frames at 8000 Hz give 17 output frames.
    const int64_t outFrames = (inFrames * kDeviceFormat.Rate + format.Rate - 1) / format.Rate;
    clip->Samples.resize(static_cast<size_t>(outFrames * kDeviceFormat.Channels));
    switch (format.Format) {
    case sfU8: Resample<sfU8>(format, samples, inFrames, *clip); break;
    case sfS16: Resample<sfS16>(format, samples, inFrames, *clip); break;
    case sfS32: Resample<sfS32>(format, samples, inFrames, *clip); break;
    case sfF32: Resample<sfF32>(format, samples, inFrames, *clip); break;
    }
    return clip;
}

}  // namespace nuv
