#pragma once
// TNullAudio: the headless audio output. It plays nothing but records what
// it was given, so tests ask it what sounded; a clip sounds for its own
// length on the backend's clock.
#include <vector>

#include "platform/backend/AudioOutput.h"
#include "platform/rtl/Clock.h"

namespace nuv {

class TNullAudio : public TAudioOutput {
public:
    struct TPlayed {
        TPcmFormat Format;  // as the sound was stored
        int64_t Frames = 0;
    };

    explicit TNullAudio(const TClock& clock) : FClock(clock) {}

    bool Play(std::shared_ptr<const TAudioClip> clip) override;
    void Stop() override;
    bool IsPlaying() override;
    // Lets the clip play out at once: nothing waits on a virtual clock.
    void Wait(uint32_t timeoutMs) override;

    const std::vector<TPlayed>& Played() const { return FPlayed; }
    int Stops() const { return FStops; }
    const TAudioClip* Clip() const { return FClip.get(); }
    // False makes it a machine without a sound device.
    bool Available = true;

private:
    const TClock& FClock;
    std::vector<TPlayed> FPlayed;
    int FStops = 0;
    std::shared_ptr<const TAudioClip> FClip;
    int64_t FEndsAt = 0;
};

}  // namespace nuv
