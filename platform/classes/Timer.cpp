/*
 * Keeps a timer's settings and leaves the scheduling to the TTimerQueue singleton: each setter
 * that changes something calls UpdateTimer, which sets a fresh due time or cancels.
 */
#include "platform/classes/Timer.h"

#include "platform/classes/TimerQueue.h"

namespace nuv {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Cancelling here keeps a pointer to a freed timer out of the queue.
TTimer::~TTimer() { TTimerQueue::Instance().Cancel(this); }

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value)
{
    // There is no sameness check here, so assigning a handler always restarts the period.
    FOnTimer = std::move(value);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    auto& queue = TTimerQueue::Instance();
    // All three conditions must hold. The due time counts from now, so any change restarts the
    // period; for example, an interval set at time 500 to 200 is due at 700.
    if (FEnabled && FInterval > 0 && FOnTimer)
        queue.Schedule(this, queue.Now() + FInterval);
    else
        queue.Cancel(this);
}

void TTimer::Tick()
{
    // A timer being freed fires no more events.
    if (!IsDestroying())
        FOnTimer(this);
}

}  // namespace nuv
