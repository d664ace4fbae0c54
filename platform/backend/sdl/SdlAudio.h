#pragma once
// TSdlAudio: the audio output on an SDL audio device. The device's callback
// copies from the converted samples under the device lock; idle, it plays
// silence.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/backend/AudioOutput.h"

namespace nuv {

class TSdlAudio : public TAudioOutput {
public:
    // nullptr when the audio subsystem or a device cannot be opened.
    static std::unique_ptr<TSdlAudio> Open();
    ~TSdlAudio() override;

    bool Play(const TPcmFormat& format, const uint8_t* samples, size_t size) override;
    void Stop() override;
    bool IsPlaying() override;
    void Wait(uint32_t timeoutMs) override;

private:
    TSdlAudio() = default;
    static void SDLCALL Callback(void* self, Uint8* stream, int length);
    bool Convert(const TPcmFormat& format, const uint8_t* samples, size_t size, std::vector<uint8_t>& out) const;

    SDL_AudioDeviceID FDevice = 0;
    SDL_AudioSpec FSpec{};
    std::vector<uint8_t> FBuffer;  // in the device's format
    size_t FPosition = 0;
};

}  // namespace nuv
