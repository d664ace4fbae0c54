#pragma once
// TSdlAudio: the audio output on an SDL audio device. The device opens with
// the first clip and closes, with SDL's audio subsystem, once it has been
// quiet for a second, so a silent program runs no audio thread at all. The
// callback copies from the playing clip under the device lock.
#include <SDL.h>

#include <memory>

#include "platform/backend/AudioOutput.h"

namespace nuv {

class TSdlAudio : public TAudioOutput {
public:
    TSdlAudio() = default;
    ~TSdlAudio() override;
    TSdlAudio(const TSdlAudio&) = delete;
    TSdlAudio& operator=(const TSdlAudio&) = delete;

    bool Play(std::shared_ptr<const TAudioClip> clip) override;
    void Stop() override;
    bool IsPlaying() override;
    void Wait(uint32_t timeoutMs) override;

    // The loop's wait, shortened so that the loop wakes to close the device.
    int ClampWait(int timeoutMs) const;
    // Closes the device once it has been quiet long enough.
    void CloseIfIdle();
    bool IsOpen() const { return FDevice != 0; }

    static constexpr int64_t kCloseAfterMs = 1000;

private:
    bool Open();
    void Close();
    static void SDLCALL Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID FDevice = 0;
    // A machine without a sound device is asked once, not at every sound.
    bool FUnavailable = false;
    std::shared_ptr<const TAudioClip> FClip;  // read by the callback
    size_t FPosition = 0;                     // in samples of FClip
    int64_t FQuietAt = 0;                     // when the last clip ends
};

}  // namespace nuv
