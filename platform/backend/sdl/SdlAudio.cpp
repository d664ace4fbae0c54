#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/AudioDrivers.h"
#include "platform/backend/sdl/SdlLibrary.h"
#include "platform/rtl/Clock.h"

namespace nuv {

namespace {

// Called on the device thread, while the loop's thread holds the subsystem up.
SDL_AudioDeviceID OpenDevice(const TSdlApi& sdl, void* userdata, SDL_AudioCallback callback)
{
    // No format changes allowed: the device takes kDeviceFormat and SDL (or
    // the sound server) converts, so clips never depend on the device.
    SDL_AudioSpec want{};
    want.freq = kDeviceFormat.Rate;
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(kDeviceFormat.Channels);
    want.samples = 1024;
    want.callback = callback;
    want.userdata = userdata;
    SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device != 0)
        sdl.PauseAudioDevice(device, 0);
    return device;
}

// Said once: after it the output asks for no device again.
void SayNoSound(std::string_view tried, const char* sdlError)
{
    std::fprintf(stderr, "NUVBRK: no sound: %s\n", NoSoundReason(tried, sdlError ? sdlError : "").c_str());
}

}  // namespace

TSdlAudio::~TSdlAudio()
{
    {
        std::lock_guard lock(FLock);
        FWanted = false;
        FChanged.notify_all();
    }
    if (FDeviceThread.joinable())
        FDeviceThread.join();
    StopSubsystem();
}

bool TSdlAudio::StartSubsystem()
{
    if (FSubsystem)
        return true;
    const TSdlApi* sdl = AcquireSdl();
    if (!sdl)
        return false;
    // The audio drivers worth trying on this machine, unless the player chose.
    std::string drivers;
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); !chosen || !*chosen) {
        std::vector<std::string> compiled;
        for (int i = 0; i < sdl->GetNumAudioDrivers(); ++i)
            compiled.emplace_back(sdl->GetAudioDriver(i));
        if (drivers = AudioDriversToTry(ReadSoundCards(), compiled); !drivers.empty())
            sdl->SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    FSubsystem = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!FSubsystem) {
        SayNoSound(drivers, sdl->GetError());
        ReleaseSdl();
    }
    FSdl = FSubsystem ? sdl : nullptr;
    return FSubsystem;
}

void TSdlAudio::StopSubsystem()
{
    // SDL goes when nothing else needs it: the libraries it brought stay
    // mapped else.
    if (FSubsystem) {
        FSdl->QuitSubSystem(SDL_INIT_AUDIO);
        ReleaseSdl();
    }
    FSubsystem = false;
    FSdl = nullptr;
}

// The device thread: opens the device, holds it while it is wanted, closes
// it, and opens it again should a clip have come meanwhile.
void TSdlAudio::Run()
{
    std::unique_lock lock(FLock);
    while (FWanted) {
        lock.unlock();
        SDL_AudioDeviceID device = OpenDevice(*FSdl, this, &TSdlAudio::Callback);
        if (device == 0)
            SayNoSound({}, FSdl->GetError());  // SDL keeps each thread's error
        lock.lock();
        if (device == 0) {
            FUnavailable = true;
            FClip.reset();
            break;
        }
        FChanged.wait(lock, [this] { return !FWanted; });
        lock.unlock();
        FSdl->CloseAudioDevice(device);
        lock.lock();
    }
    FRunning = false;
    lock.unlock();
    FWake();  // the loop lets the subsystem go
}

// Runs on SDL's audio thread.
void SDLCALL TSdlAudio::Callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<TSdlAudio*>(self);
    const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    size_t n = 0;
    {
        std::lock_guard lock(audio->FLock);
        if (audio->FClip) {
            n = std::min(wanted, audio->FClip->Samples.size() - audio->FPosition);
            std::memcpy(stream, audio->FClip->Samples.data() + audio->FPosition, n * sizeof(int16_t));
            audio->FPosition += n;
        }
    }
    std::memset(stream + n * sizeof(int16_t), 0, static_cast<size_t>(length) - n * sizeof(int16_t));
}

bool TSdlAudio::Play(std::shared_ptr<const TAudioClip> clip)
{
    if (!clip)
        return false;
    const int64_t quietAt = GetTickCount64() + clip->DurationMs();
    std::unique_lock lock(FLock);
    if (FUnavailable)
        return false;
    if (!StartSubsystem()) {
        FUnavailable = true;
        return false;
    }
    FClip.swap(clip);
    FPosition = 0;
    FQuietAt = quietAt;
    FWanted = true;
    if (!FRunning) {
        // A thread that has ended is joined at once; it only had to return.
        if (FDeviceThread.joinable())
            FDeviceThread.join();
        FRunning = true;
        FDeviceThread = std::thread(&TSdlAudio::Run, this);
    }
    lock.unlock();
    return true;  // the clip replaced goes here, off the audio thread
}

void TSdlAudio::Stop()
{
    std::shared_ptr<const TAudioClip> stopped;
    std::lock_guard lock(FLock);
    FClip.swap(stopped);
    FPosition = 0;
    FQuietAt = std::min(FQuietAt, GetTickCount64());
}

bool TSdlAudio::IsPlaying()
{
    std::lock_guard lock(FLock);
    return FClip && FPosition < FClip->Samples.size();
}

bool TSdlAudio::IsActive()
{
    std::lock_guard lock(FLock);
    return FRunning;
}

void TSdlAudio::Wait(uint32_t timeoutMs)
{
    const int64_t deadline = GetTickCount64() + timeoutMs;
    while (IsPlaying() && GetTickCount64() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

int TSdlAudio::ClampWait(int timeoutMs)
{
    std::lock_guard lock(FLock);
    if (!FWanted)
        return timeoutMs;
    const int64_t left = std::clamp<int64_t>(FQuietAt + kCloseAfterMs - GetTickCount64(), 0, 1 << 30);
    return timeoutMs < 0 ? static_cast<int>(left) : static_cast<int>(std::min<int64_t>(left, timeoutMs));
}

void TSdlAudio::CloseIfIdle()
{
    const int64_t now = GetTickCount64();
    {
        std::lock_guard lock(FLock);
        const bool idle = FWanted && now >= FQuietAt + kCloseAfterMs;
        // Still sounding (the device opened late, or lags the clock): look again soon.
        if (idle && FClip && FPosition < FClip->Samples.size()) {
            FQuietAt = now;
            return;
        }
        if (idle) {
            FClip.reset();
            FWanted = false;
            FChanged.notify_all();
        } else if (FSubsystem && !FRunning && (!FWanted || FUnavailable)) {
            // The device thread has ended: it closed the device, or found none.
            if (FDeviceThread.joinable())
                FDeviceThread.join();
            StopSubsystem();
            return;
        } else if (!FUnavailable) {
            return;
        }
    }
    // The converted sounds go with the device (or at once, without one):
    // the next sound is converted again, a second of it in 0.3 ms.
    Clips().Clear();
}

}  // namespace nuv
