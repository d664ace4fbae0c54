/*
 * Holds the due timers of the process-wide queue, each as an entry of timer, due time and
 * scheduling serial. Schedule replaces any existing entry, so a timer has at most one. FireDue
 * fires a sorted snapshot but re-finds each entry by timer and serial, so entries cancelled or
 * rescheduled by earlier handlers are skipped. Time comes from the most recently attached clock
 * still attached.
 */
#include "platform/classes/TimerQueue.h"

#include <algorithm>

#include "platform/classes/Timer.h"
#include "platform/rtl/Clock.h"

namespace nuv {

TTimerQueue& TTimerQueue::Instance()
{
    static TTimerQueue queue;
    return queue;
}

void TTimerQueue::AttachClock(TClock* clock) { FClocks.push_back(clock); }

void TTimerQueue::DetachClock(TClock* clock) { std::erase(FClocks, clock); }

// With no clock attached, the system tick count is used.
int64_t TTimerQueue::Now() const { return FClocks.empty() ? GetTickCount64() : FClocks.back()->Now(); }

void TTimerQueue::Schedule(TTimer* timer, int64_t due)
{
    Cancel(timer);
    // Every schedule gets a new serial, which lets FireDue tell a restarted timer from the entry
    // it snapshotted.
    FEntries.push_back({timer, due, FNextOrder++});
}

void TTimerQueue::Cancel(TTimer* timer)
{
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [timer](const Entry& e) { return e.timer == timer; }),
                   FEntries.end());
}

bool TTimerQueue::IsScheduled(const TTimer* timer) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [timer](const Entry& e) { return e.timer == timer; });
}

std::optional<int64_t> TTimerQueue::NextDue() const
{
    std::optional<int64_t> next;
    for (const Entry& e : FEntries)
        if (!next || e.due < *next)
            next = e.due;
    return next;
}

int TTimerQueue::FireDue(int64_t now)
{
    std::vector<Entry> due;
    for (const Entry& e : FEntries)
        if (e.due <= now)
            due.push_back(e);
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    int fired = 0;
    for (const Entry& e : due) {
        // An earlier handler may have stopped, restarted or freed this timer.
        auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [&e](const Entry& x) { return x.timer == e.timer && x.order == e.order; });
        if (it == FEntries.end())
            continue;
        TTimer* timer = it->timer;
        // The next period counts from now, not from the old due time: due at 1000 but fired at
        // 1050 with interval 1000, it becomes due at 2050. It is set before Tick, so a handler
        // that reschedules replaces it.
        it->due = now + timer->Interval();
        timer->Tick();
        ++fired;
    }
    return fired;
}

}  // namespace nuv
