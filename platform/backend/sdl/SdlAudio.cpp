#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nuv {

namespace {

SDL_AudioFormat SdlFormat(TSampleFormat format)
{
    switch (format) {
    case sfU8: return AUDIO_U8;
    case sfS16: return AUDIO_S16LSB;
    case sfS32: return AUDIO_S32LSB;
    case sfF32: return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

struct TAudioSlot {
    std::unique_ptr<TSdlAudio> Output;
    bool SubsystemUp = false;
    // A machine without a sound device is asked once, not at every sound.
    bool Unavailable = false;
};

TAudioSlot& Slot()
{
    static TAudioSlot slot;
    return slot;
}

}  // namespace

TAudioOutput* AudioOutput()
{
    TAudioSlot& slot = Slot();
    if (!slot.Output && !slot.Unavailable) {
        if (!slot.SubsystemUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            slot.Unavailable = true;
            return nullptr;
        }
        slot.SubsystemUp = true;
        slot.Output = TSdlAudio::Open();
        slot.Unavailable = !slot.Output;
    }
    return slot.Output.get();
}

TAudioOutput* OpenedAudioOutput() { return Slot().Output.get(); }

void CloseAudioOutput()
{
    TAudioSlot& slot = Slot();
    slot.Output.reset();
    slot.Unavailable = false;
    if (slot.SubsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    slot.SubsystemUp = false;
}

std::unique_ptr<TSdlAudio> TSdlAudio::Open()
{
    // The device starts paused, so the callback cannot run before the
    // object is complete.
    std::unique_ptr<TSdlAudio> audio(new TSdlAudio());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &TSdlAudio::Callback;
    want.userdata = audio.get();
    audio->FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &audio->FSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (audio->FDevice == 0)
        return nullptr;
    return audio;
}

TSdlAudio::~TSdlAudio()
{
    if (FDevice != 0)
        SDL_CloseAudioDevice(FDevice);
}

// Runs on SDL's audio thread with the device locked.
void SDLCALL TSdlAudio::Callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<TSdlAudio*>(self);
    size_t wanted = static_cast<size_t>(length);
    size_t n = std::min(wanted, audio->FBuffer.size() - audio->FPosition);
    if (n > 0)
        std::memcpy(stream, audio->FBuffer.data() + audio->FPosition, n);
    std::memset(stream + n, audio->FSpec.silence, wanted - n);
    audio->FPosition += n;
}

bool TSdlAudio::Convert(const TPcmFormat& format, const uint8_t* samples, size_t size,
                        std::vector<uint8_t>& out) const
{
    if (size > static_cast<size_t>(std::numeric_limits<int>::max() / 16))
        return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(SdlFormat(format.Format), static_cast<Uint8>(format.Channels),
                                                 format.Rate, FSpec.format, FSpec.channels, FSpec.freq);
    if (!stream)
        return false;
    bool ok = size == 0 || SDL_AudioStreamPut(stream, samples, static_cast<int>(size)) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
        int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        ok = got >= 0;
        out.resize(ok ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

bool TSdlAudio::Play(const TPcmFormat& format, const uint8_t* samples, size_t size)
{
    std::vector<uint8_t> converted;
    if (!Convert(format, samples, size, converted))
        return false;
    SDL_LockAudioDevice(FDevice);
    FBuffer.swap(converted);
    FPosition = 0;
    SDL_UnlockAudioDevice(FDevice);
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

void TSdlAudio::Stop()
{
    SDL_LockAudioDevice(FDevice);
    FBuffer.clear();
    FPosition = 0;
    SDL_UnlockAudioDevice(FDevice);
}

bool TSdlAudio::IsPlaying()
{
    SDL_LockAudioDevice(FDevice);
    bool playing = FPosition < FBuffer.size();
    SDL_UnlockAudioDevice(FDevice);
    return playing;
}

void TSdlAudio::Wait(uint32_t timeoutMs)
{
    Uint64 deadline = SDL_GetTicks64() + timeoutMs;
    while (IsPlaying() && SDL_GetTicks64() < deadline)
        SDL_Delay(2);
}

}  // namespace nuv
