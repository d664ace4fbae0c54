#include "platform/backend/EventQueue.h"

#include "platform/backend/EventWait.h"
#include "platform/rtl/Clock.h"

namespace nuv {

TEventQueue::TEventQueue(TEventWait& wait, TDesktop desktop) : FWait(wait), FDesktop(std::move(desktop)) {}

bool TEventQueue::Next(TBackendEvent& event, int timeoutMs)
{
    // From the first wait on, a quit signal ends the loop rather than the
    // process (before it, there is nothing to keep).
    FWait.CatchQuitSignals();
    const int64_t start = GetTickCount64();
    for (;;) {
        if (!FPending.empty()) {
            event = std::move(FPending.front());
            FPending.pop_front();
            return true;
        }
        // A signal or a lost display: the program ends through its own
        // path, told once.
        const bool lost = FDesktop.Lost();
        if (FWait.TakeQuit() || (lost && !FExitStatus)) {
            if (lost)
                FExitStatus = 1;
            event = TBackendEvent{};
            event.Kind = beQuit;
            return true;
        }
        if (lost)
            return false;
        FDesktop.Chores(GetTickCount64());
        FDesktop.Read();
        if (!FPending.empty() || FDesktop.Lost())
            continue;
        int remaining = -1;
        if (timeoutMs >= 0) {
            const int64_t left = timeoutMs - (GetTickCount64() - start);
            if (left <= 0)
                return false;
            remaining = static_cast<int>(left);
        }
        FDesktop.BeforeWait(remaining < 0);
        if (FWait.Wait(remaining) == TEventWait::wrWoken)
            return false;
    }
}

}  // namespace nuv
