#pragma once
// The audio device behind sndPlaySoundA: one voice that plays PCM samples,
// converted to whatever format the device runs at. A new sound replaces the
// one playing; the samples are copied, so the caller's buffer is free at
// once. Opened on first use; the SDL implementation lives in sdl/SdlAudio.
#include <cstddef>
#include <cstdint>

namespace nuv {

enum TSampleFormat { sfU8, sfS16, sfS32, sfF32 };  // little-endian

struct TPcmFormat {
    TSampleFormat Format = sfS16;
    int Channels = 2;
    int Rate = 44100;
};

class TAudioOutput {
public:
    virtual ~TAudioOutput() = default;
    // Stops what plays and starts these samples; false when they cannot be
    // converted to the device's format.
    virtual bool Play(const TPcmFormat& format, const uint8_t* samples, size_t size) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Returns once the sound has played out, or after timeoutMs.
    virtual void Wait(uint32_t timeoutMs) = 0;
};

// The process's audio output; nullptr when no audio device can be opened
// (a machine without one is asked once, until CloseAudioOutput).
TAudioOutput* AudioOutput();
// The device if one has been opened already, else null; never opens one.
TAudioOutput* OpenedAudioOutput();
// Closes the device and the audio subsystem; the next AudioOutput() opens
// them anew (with the audio driver the environment names then).
void CloseAudioOutput();

}  // namespace nuv
