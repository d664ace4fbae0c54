#pragma once
// TSdlAudio: the audio output on an SDL audio device. The device opens with
// the first clip and closes, with SDL's audio subsystem, once it has been
// quiet for a moment, so a silent program runs no audio thread at all.
// The subsystem starts and stops on the loop's thread. Opening and closing
// a device can take from milliseconds to seconds (a sound server drains
// its buffer), so a thread of its own does both while the loop goes on; it
// lives only while the device is open, and wakes the loop when it ends.
// The callback copies from the playing clip under FLock.
#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/backend/AudioOutput.h"

namespace nuv {

struct TSdlApi;

class TSdlAudio : public TAudioOutput {
public:
    // wake ends the loop's wait; it is called from the device thread.
    explicit TSdlAudio(std::function<void()> wake) : FWake(std::move(wake)) {}
    ~TSdlAudio() override;
    TSdlAudio(const TSdlAudio&) = delete;
    TSdlAudio& operator=(const TSdlAudio&) = delete;

    // Returns at once; the clip sounds as soon as the device is open. False
    // once opening a device has failed: a machine without one is asked once,
    // and standard error told once why ("no sound: ...").
    bool Play(std::shared_ptr<const TAudioClip> clip) override;
    void Stop() override;
    bool IsPlaying() override;
    void Wait(uint32_t timeoutMs) override;

    // The loop's wait, shortened so that the loop wakes to let the device go.
    int ClampWait(int timeoutMs);
    // Lets the device go once it has been quiet for kCloseAfterMs, and the
    // subsystem once the device has gone.
    void CloseIfIdle();
    // True while a device is open, opening or closing.
    bool IsActive();

    // Half a second: with the time a sound server may take to close, the
    // device is gone within two seconds of the last sound.
    static constexpr int64_t kCloseAfterMs = 500;

private:
    void Run();
    bool StartSubsystem();
    void StopSubsystem();
    static void SDLCALL Callback(void* self, Uint8* stream, int length);

    std::function<void()> FWake;
    bool FSubsystem = false;  // SDL's audio is up; the loop's thread only
    const TSdlApi* FSdl = nullptr;  // while it is
    std::mutex FLock;
    std::condition_variable FChanged;
    std::thread FDeviceThread;
    bool FRunning = false;    // the device thread has not ended yet
    bool FWanted = false;     // the device should be open
    bool FUnavailable = false;
    std::shared_ptr<const TAudioClip> FClip;  // read by the callback
    size_t FPosition = 0;                     // in samples of FClip
    int64_t FQuietAt = 0;                     // when the last clip ends
};

}  // namespace nuv
