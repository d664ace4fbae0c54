/*
 * Checks a RIFF WAVE image and describes its sound for the audio output. ParseWave walks the
 * chunks after the 12-byte header and clips every declared length to the bytes left. The fmt chunk
 * is read by ReadFmt, and the first data chunk goes to Normalise. Normalise checks the format,
 * trims to whole frames and enforces kMaxClipMs. It then either points Samples into the image or
 * fills Converted.
 */
#include "platform/system/WaveFile.h"

#include <cstring>
#include <span>

#include "platform/rtl/LittleEndian.h"

namespace nuv {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxRate = 768000;

// Holds the fmt chunk fields the parser uses; the byte rate at offset 8 is skipped.
struct TFmt {
    uint16_t Tag = 0;
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t BlockAlign = 0;
    uint16_t Bits = 0;
};

bool ReadFmt(std::span<const uint8_t> p, TFmt& fmt)
{
    if (p.size() < 16)
        return false;
    fmt.Tag = GetLE<uint16_t>(p);
    fmt.Channels = GetLE<uint16_t>(p, 2);
    fmt.Rate = GetLE<uint32_t>(p, 4);
    fmt.BlockAlign = GetLE<uint16_t>(p, 12);
    fmt.Bits = GetLE<uint16_t>(p, 14);
    // The extensible form names the real format in the first two bytes of
    // its sub-format GUID.
    if (fmt.Tag == kFormatExtensible) {
        // The sub-format GUID starts at offset 24 of the chunk, so 26 bytes are needed to read its
        // tag.
        if (p.size() < 26)
            return false;
        fmt.Tag = GetLE<uint16_t>(p, 24);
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
    // Each frame must be exactly one sample per channel; for example, 16-bit stereo needs
    // BlockAlign 4.
    if (width == 0 || fmt.Bits % 8 != 0 || fmt.BlockAlign != width * fmt.Channels)
        return false;
    // Drops a partial last frame: 1001 bytes at BlockAlign 4 become 1000.
    size = size / fmt.BlockAlign * fmt.BlockAlign;
    // Refused before any widening: an overlong sound costs nothing.
    if (static_cast<int64_t>(size / fmt.BlockAlign) > kMaxClipMs * fmt.Rate / 1000)
        return false;
    sound.Format.Channels = fmt.Channels;
    sound.Format.Rate = static_cast<int>(fmt.Rate);
    sound.Samples = samples;
    sound.Size = size;
    if (fmt.Tag == kFormatPcm && fmt.Bits == 24) {
        // Each 3-byte little-endian sample gains a zero low byte and becomes a 32-bit sample of
        // the same value times 256, so 6 bytes grow to 8.
        sound.Converted.resize(size / 3 * 4);
        for (size_t i = 0, o = 0; i < size; i += 3, o += 4) {
            sound.Converted[o] = 0;
            std::memcpy(&sound.Converted[o + 1], samples + i, 3);
        }
        sound.Format.Format = sfS32;
    } else if (fmt.Tag == kFormatFloat && fmt.Bits == 64) {
        // Each 8-byte double becomes a 4-byte float, which halves the size.
        sound.Converted.resize(size / 2);
        std::span<const uint8_t> stored(samples, size);
        for (size_t i = 0, o = 0; i < size; i += 8, o += 4) {
            auto narrow = static_cast<float>(GetLE<double>(stored, i));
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
    // Converted output replaces the image pointer; an empty data chunk also ends up here, with
    // Size 0.
    if (!sound.Converted.empty() || size == 0) {
        sound.Samples = sound.Converted.data();
        sound.Size = sound.Converted.size();
    }
    return true;
}

}  // namespace

int64_t TWaveSound::Frames() const
{
    // Frames divides the byte size by one sample's width, looked up by Format.Format, times the
    // channel count.
    static const int widths[] = {1, 2, 4, 4};
    return static_cast<int64_t>(Size / (static_cast<size_t>(widths[Format.Format]) * Format.Channels));
}

bool ParseWave(const uint8_t* data, size_t size, TWaveSound& sound)
{
    // The sound is reset first so that a rejected image leaves it empty.
    sound = TWaveSound{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    TFmt fmt;
    bool haveFmt = false;
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        size_t left = size - at - 8;
        size_t length = GetLE<uint32_t>({data, size}, at + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            haveFmt = ReadFmt({chunk + 8, length < left ? length : left}, fmt);
            if (!haveFmt)
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The first data chunk settles the result, and a data chunk that comes before any fmt
            // chunk is refused.
            return haveFmt && Normalise(fmt, chunk + 8, length < left ? length : left, sound);
        }
        // A chunk that reaches the end of the image is the last one.
        if (length >= left)
            break;
        // An odd-length chunk is followed by a pad byte: a 5-byte chunk at 12 puts the next chunk
        // at 26.
        at += 8 + length + (length & 1);
    }
    return false;
}

}  // namespace nuv
