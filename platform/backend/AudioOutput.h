#pragma once
// The audio device behind sndPlaySoundA: one voice that plays clips, sounds
// converted once to the device's format (an output that closes its idle
// device may let its converted clips go with it). A new clip replaces the one
// playing. Each backend owns one; it opens its device on the first clip.
#include <cstdint>
#include <memory>

#include "platform/backend/AudioClip.h"
#include "platform/backend/ClipCache.h"

namespace nuv {

class TAudioOutput {
public:
    virtual ~TAudioOutput() = default;
    // Stops what plays and starts clip; false when no device can be opened.
    virtual bool Play(std::shared_ptr<const TAudioClip> clip) = 0;
    // Stops what plays; never opens a device.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Returns once the clip has played out, or after timeoutMs.
    virtual void Wait(uint32_t timeoutMs) = 0;

    // The sounds converted for this output so far.
    TClipCache& Clips() { return FClips; }

private:
    TClipCache FClips;
};

}  // namespace nuv
