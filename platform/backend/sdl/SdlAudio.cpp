#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Clock.h"

namespace nuv {

TSdlAudio::~TSdlAudio() { Close(); }

bool TSdlAudio::Open()
{
    if (FUnavailable)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FUnavailable = true;
        return false;
    }
    // No format changes allowed: the device takes kDeviceFormat and SDL (or
    // the sound server) converts, so clips never depend on the device.
    SDL_AudioSpec want{};
    want.freq = kDeviceFormat.Rate;
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kDeviceFormat.Channels);
    want.samples = 1024;
    want.callback = &TSdlAudio::Callback;
    want.userdata = this;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (FDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        FUnavailable = true;
        return false;
    }
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

void TSdlAudio::Close()
{
    if (FDevice == 0)
        return;
    SDL_CloseAudioDevice(FDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FDevice = 0;
    FClip.reset();
    FPosition = 0;
}

// Runs on SDL's audio thread with the device locked.
void SDLCALL TSdlAudio::Callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<TSdlAudio*>(self);
    const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    size_t n = 0;
    if (audio->FClip) {
        n = std::min(wanted, audio->FClip->Samples.size() - audio->FPosition);
        std::memcpy(stream, audio->FClip->Samples.data() + audio->FPosition, n * sizeof(int16_t));
        audio->FPosition += n;
    }
    std::memset(stream + n * sizeof(int16_t), 0, static_cast<size_t>(length) - n * sizeof(int16_t));
}

bool TSdlAudio::Play(std::shared_ptr<const TAudioClip> clip)
{
    if (!clip || (FDevice == 0 && !Open()))
        return false;
    const int64_t quietAt = GetTickCount64() + clip->DurationMs();
    SDL_LockAudioDevice(FDevice);
    FClip.swap(clip);
    FPosition = 0;
    SDL_UnlockAudioDevice(FDevice);
    FQuietAt = quietAt;
    return true;  // the clip replaced goes here, off the audio thread
}

void TSdlAudio::Stop()
{
    if (FDevice == 0)
        return;
    std::shared_ptr<const TAudioClip> stopped;
    SDL_LockAudioDevice(FDevice);
    FClip.swap(stopped);
    FPosition = 0;
    SDL_UnlockAudioDevice(FDevice);
    FQuietAt = std::min(FQuietAt, GetTickCount64());
}

bool TSdlAudio::IsPlaying()
{
    if (FDevice == 0)
        return false;
    SDL_LockAudioDevice(FDevice);
    bool playing = FClip && FPosition < FClip->Samples.size();
    SDL_UnlockAudioDevice(FDevice);
    return playing;
}

void TSdlAudio::Wait(uint32_t timeoutMs)
{
    const int64_t deadline = GetTickCount64() + timeoutMs;
    while (IsPlaying() && GetTickCount64() < deadline)
        SDL_Delay(2);
}

int TSdlAudio::ClampWait(int timeoutMs) const
{
    if (FDevice == 0)
        return timeoutMs;
    const int64_t left = std::max<int64_t>(FQuietAt + kCloseAfterMs - GetTickCount64(), 0);
    return timeoutMs < 0 ? static_cast<int>(std::min<int64_t>(left, 1 << 30)) : static_cast<int>(std::min<int64_t>(left, timeoutMs));
}

void TSdlAudio::CloseIfIdle()
{
    const int64_t now = GetTickCount64();
    if (FDevice == 0 || now < FQuietAt + kCloseAfterMs)
        return;
    // The device may still be a buffer behind the clock: look again soon.
    if (IsPlaying())
        FQuietAt = now;
    else
        Close();
}

}  // namespace nuv
