/*
 * Records each clip it is given and counts it as sounding until the clock passes its duration;
 * Stop and Wait end it by moving that end to now.
 */
#include "platform/backend/headless/NullAudio.h"

namespace nuv {

bool TNullAudio::Play(std::shared_ptr<const TAudioClip> clip)
{
    if (!Available || !clip)
        return false;
    FPlayed.push_back({clip->Source, clip->SourceFrames});
    FEndsAt = FClock.Now() + clip->DurationMs();
    FClip = std::move(clip);
    return true;
}

void TNullAudio::Stop()
{
    ++FStops;
    FEndsAt = FClock.Now();
}

bool TNullAudio::IsPlaying() { return FClip && FClock.Now() < FEndsAt; }

void TNullAudio::Wait(uint32_t) { FEndsAt = FClock.Now(); }

}  // namespace nuv
