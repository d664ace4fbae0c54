#include "platform/system/WaveFile.h"

#include <cstring>

namespace nuv {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxRate = 768000;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

struct TFmt {
    uint16_t Tag = 0;
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t BlockAlign = 0;
    uint16_t Bits = 0;
};

bool ReadFmt(const uint8_t* p, size_t size, TFmt& fmt)
{
    if (size < 16)
        return false;
    fmt.Tag = Le16(p);
    fmt.Channels = Le16(p + 2);
    fmt.Rate = Le32(p + 4);
    fmt.BlockAlign = Le16(p + 12);
    fmt.Bits = Le16(p + 14);
    // The extensible form names the real format in the first two bytes of
    // its sub-format GUID.
    if (fmt.Tag == kFormatExtensible) {
        if (size < 26)
            return false;
        fmt.Tag = Le16(p + 24);
    }
    return true;
}

// Maps the stored format to one the output takes, widening 24-bit integers
// to 32 and narrowing 64-bit floats to 32.
bool Normalise(const TFmt& fmt, const uint8_t* samples, size_t size, TWaveSound& sound)
{
    if (fmt.Channels < 1 || fmt.Channels > kMaxChannels || fmt.Rate < 1 || fmt.Rate > kMaxRate)
        return false;
    size_t width = fmt.Bits / 8;
    if (width == 0 || fmt.Bits % 8 != 0 || fmt.BlockAlign != width * fmt.Channels)
        return false;
    size = size / fmt.BlockAlign * fmt.BlockAlign;
    // Refused before any widening: an overlong sound costs nothing.
    if (static_cast<int64_t>(size / fmt.BlockAlign) > kMaxClipMs * fmt.Rate / 1000)
        return false;
    sound.Format.Channels = fmt.Channels;
    sound.Format.Rate = static_cast<int>(fmt.Rate);
    sound.Samples = samples;
    sound.Size = size;
    if (fmt.Tag == kFormatPcm && fmt.Bits == 24) {
        sound.Converted.resize(size / 3 * 4);
        for (size_t i = 0, o = 0; i < size; i += 3, o += 4) {
            sound.Converted[o] = 0;
            std::memcpy(&sound.Converted[o + 1], samples + i, 3);
        }
        sound.Format.Format = sfS32;
    } else if (fmt.Tag == kFormatFloat && fmt.Bits == 64) {
        sound.Converted.resize(size / 2);
        for (size_t i = 0, o = 0; i < size; i += 8, o += 4) {
            double value = 0;
            std::memcpy(&value, samples + i, 8);
            auto narrow = static_cast<float>(value);
            std::memcpy(&sound.Converted[o], &narrow, 4);
        }
        sound.Format.Format = sfF32;
    } else if (fmt.Tag == kFormatPcm && (fmt.Bits == 8 || fmt.Bits == 16 || fmt.Bits == 32)) {
        sound.Format.Format = fmt.Bits == 8 ? sfU8 : fmt.Bits == 16 ? sfS16 : sfS32;
    } else if (fmt.Tag == kFormatFloat && fmt.Bits == 32) {
        sound.Format.Format = sfF32;
    } else {
        return false;
    }
    if (!sound.Converted.empty() || size == 0) {
        sound.Samples = sound.Converted.data();
        sound.Size = sound.Converted.size();
    }
    return true;
}

}  // namespace

int64_t TWaveSound::Frames() const
{
    static const int widths[] = {1, 2, 4, 4};
    return static_cast<int64_t>(Size / (static_cast<size_t>(widths[Format.Format]) * Format.Channels));
}

bool ParseWave(const uint8_t* data, size_t size, TWaveSound& sound)
{
    sound = TWaveSound{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    TFmt fmt;
    bool haveFmt = false;
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        size_t left = size - at - 8;
        size_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            haveFmt = ReadFmt(chunk + 8, length < left ? length : left, fmt);
            if (!haveFmt)
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return haveFmt && Normalise(fmt, chunk + 8, length < left ? length : left, sound);
        }
        if (length >= left)
            break;
        at += 8 + length + (length & 1);
    }
    return false;
}

}  // namespace nuv
