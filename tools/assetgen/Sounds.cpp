/*
 * Synthesises each game sound sample by sample into a double-precision signal at kSampleRate, then
 * turns it into a complete WAV file image. Each public sound allocates silence of a fixed length,
 * mixes voices into it, and hands the result to Finish. Finish scales the mix to kPeak, fades both
 * ends, and writes a 44-byte RIFF header followed by 16-bit little-endian samples. Voices add into
 * the signal rather than overwrite it, so notes that overlap in time sum, and Finish's scaling
 * absorbs the combined level.
 */
#include "tools/assetgen/Sounds.h"

#include <algorithm>
#include <cmath>

namespace nuv::art {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPeak = 0.7;  // about -3 dBFS

using TSignal = std::vector<double>;

// The length truncates to whole samples: 0.22 s is 4851 samples.
TSignal Silence(double seconds) { return TSignal(size_t(seconds * kSampleRate), 0.0); }

// Attack then exponential decay: no step at the start of a note.
double Envelope(double t, double attack, double decay) { return std::min(1.0, t / attack) * std::exp(-t / decay); }

// A bell-like note: a few partials, the higher ones dying faster.
void AddBell(TSignal& s, double start, double frequency, double length, double level)
{
    // Each row is {frequency ratio, amplitude, decay factor}; a partial decays with time constant
    // length * 0.35 * factor, so a 0.75 s note's fundamental decays over 0.2625 s.
    static const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.5}, {3.01, 0.22, 0.3}, {4.2, 0.1, 0.18}};
    size_t first = size_t(start * kSampleRate);
    // Stops at the end of the signal, so a note that runs past the buffer is cut off rather than
    // written out of range.
    for (size_t i = 0; first + i < s.size() && double(i) < length * kSampleRate; ++i) {
        double t = double(i) / kSampleRate, v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTwoPi * frequency * p[0] * t) * Envelope(t, 0.004, length * 0.35 * p[2]);
        s[first + i] += level * v;
    }
}

// A warm brass-like note with a soft swell and a little vibrato.
void AddHorn(TSignal& s, double start, double frequency, double length, double level)
{
    size_t first = size_t(start * kSampleRate);
    size_t count = size_t(length * kSampleRate);
    // The phase is accumulated instead of computed as f * t, so the changing vibrato frequency
    // never makes the waveform jump.
    double phase = 0;
    for (size_t i = 0; first + i < s.size() && i < count; ++i) {
        double t = double(i) / kSampleRate;
        // Vibrato depth is 0.4 % and fades in over the first 0.15 s.
        double f = frequency * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.15));
        phase += kTwoPi * f / kSampleRate;
        // The second to fourth harmonics grow from 55 % to full strength over the first 50 ms.
        double bright = 0.55 + 0.45 * std::min(1.0, t / 0.05);
        double v = std::sin(phase) + 0.5 * bright * std::sin(2 * phase) + 0.3 * bright * std::sin(3 * phase)
            + 0.14 * bright * std::sin(4 * phase) + 0.06 * std::sin(5 * phase);
        // Ramps the note to zero over its last 60 ms.
        double release = std::min(1.0, (length - t) / 0.06);
        s[first + i] += level * v * std::min(1.0, t / 0.02) * std::max(release, 0.0) * (0.85 + 0.15 * std::exp(-t / 0.08));
    }
}

// A soft sine-and-triangle voice for the falling phrase.
void AddFlute(TSignal& s, double start, double frequency, double length, double level, double glide)
{
    size_t first = size_t(start * kSampleRate);
    double phase = 0;
    for (size_t i = 0; first + i < s.size() && double(i) < length * kSampleRate; ++i) {
        double t = double(i) / kSampleRate;
        // The pitch falls linearly by the fraction glide over the note, so glide 0.03 ends it 3 %
        // lower.
        double f = frequency * (1 - glide * t / length) * (1 + 0.006 * std::sin(kTwoPi * 5 * t));
        phase += kTwoPi * f / kSampleRate;
        // asin(sin(phase)) scaled by 2/pi is a triangle wave in -1..1 that shares the sine's
        // phase.
        double tri = 2 / 3.14159265 * std::asin(std::sin(phase));
        double release = std::clamp((length - t) / 0.08, 0.0, 1.0);
        s[first + i] += level * (0.7 * std::sin(phase) + 0.3 * tri) * std::min(1.0, t / 0.015) * release;
    }
}

// Scales to the target peak and fades both ends so nothing clicks.
std::vector<uint8_t> Finish(TSignal s, double fadeIn, double fadeOut)
{
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    // Fade lengths truncate to samples: 0.002 s is 44 samples.
    size_t in = size_t(fadeIn * kSampleRate), out = size_t(fadeOut * kSampleRate);
    for (size_t i = 0; i < s.size(); ++i) {
        double g = kPeak / peak;
        if (i < in)
            g *= 0.5 - 0.5 * std::cos(3.14159265 * double(i) / double(in));
        if (i + out >= s.size())
            g *= 0.5 - 0.5 * std::cos(3.14159265 * double(s.size() - 1 - i) / double(out));
        s[i] *= g;
    }
    // Two bytes per mono 16-bit sample; 36 is the header size after the RIFF size field, up to the
    // data.
    uint32_t dataSize = uint32_t(s.size() * 2);
    std::vector<uint8_t> wav;
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    // Byte rate and block align for one 2-byte channel.
    put(kSampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (double v : s)
        put(uint32_t(int32_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))) & 0xFFFF, 2);
    return wav;
}

}  // namespace

std::vector<uint8_t> ThudSound()
{
    TSignal s = Silence(0.22);
    uint32_t seed = 12345;
    double lowpass = 0;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        // A falling low tone with a puff of filtered noise on top.
        double f = 55 + 85 * std::exp(-t / 0.03);
        phase += kTwoPi * f / kSampleRate;
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the generator, mapped to -1..1; the one-pole filter below dulls the
        // noise into a puff.
        double noise = double(seed >> 8) / double(1 << 24) * 2 - 1;
        lowpass += 0.08 * (noise - lowpass);
        s[i] = std::sin(phase) * Envelope(t, 0.003, 0.06) + 1.6 * lowpass * Envelope(t, 0.002, 0.018);
    }
    return Finish(s, 0.002, 0.04);
}

std::vector<uint8_t> ChimeSound()
{
    TSignal s = Silence(0.75);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        AddBell(s, 0.06 * i, notes[i], 0.75 - 0.06 * i, i == 3 ? 1.0 : 0.8);
    return Finish(s, 0.003, 0.12);
}

std::vector<uint8_t> LostSound()
{
    TSignal s = Silence(1.05);
    const double notes[] = {392.0, 311.1, 261.6, 196.0};  // G4 Eb4 C4 G3
    const double lengths[] = {0.22, 0.22, 0.22, 0.45};
    double start = 0;
    for (int i = 0; i < 4; ++i) {
        // Each note rings 50 ms past the next note's start, so the phrase joins without gaps; only
        // the last note glides.
        AddFlute(s, start, notes[i], lengths[i] + 0.05, 1.0, i == 3 ? 0.03 : 0.0);
        start += lengths[i];
    }
    return Finish(s, 0.005, 0.15);
}

std::vector<uint8_t> FanfareSound()
{
    TSignal s = Silence(1.25);
    // G4 C5 E5, then a held C major chord topped by G5.
    AddHorn(s, 0.00, 392.0, 0.14, 0.8);
    AddHorn(s, 0.14, 523.3, 0.14, 0.8);
    AddHorn(s, 0.28, 659.3, 0.14, 0.8);
    // Three notes of 140 ms each, then three voices held from 0.42 s to 1.2 s, inside the 1.25 s
    // buffer.
    AddHorn(s, 0.42, 784.0, 0.78, 0.8);
    AddHorn(s, 0.42, 523.3, 0.78, 0.45);
    AddHorn(s, 0.42, 659.3, 0.78, 0.4);
    return Finish(s, 0.004, 0.2);
}

}  // namespace nuv::art
