#include "platform/backend/headless/VirtualClock.h"

#include <algorithm>

#include "platform/classes/TimerQueue.h"

namespace nuv {

TVirtualClock::TVirtualClock(int64_t start) : FNow(start) { TTimerQueue::Instance().AttachClock(this); }

TVirtualClock::~TVirtualClock() { TTimerQueue::Instance().DetachClock(this); }

int TVirtualClock::Advance(int64_t ms)
{
    const int64_t target = FNow + std::max<int64_t>(ms, 0);
    auto& queue = TTimerQueue::Instance();
    int fired = 0;
    for (auto due = queue.NextDue(); due && *due <= target; due = queue.NextDue()) {
        FNow = std::max(FNow, *due);
        fired += queue.FireDue(FNow);
    }
    // A tick may have run a nested loop (a modal form) that moved time
    // further than this step meant to: keep the later time.
    FNow = std::max(FNow, target);
    return fired;
}

}  // namespace nuv
