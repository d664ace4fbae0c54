#pragma once
// TEventQueue: the events a desktop backend has translated and not handed
// out yet, and the turn of the message loop both desktops share. Each turn
// hands out what is pending; ends the loop once, through a quit event, on a
// quit signal or when the display is lost (the exit status is then 1);
// does the turn's chores (a sound device that has gone quiet closes, game
// controllers are read); reads what the display sent; and waits in the one
// wait (EventWait.h) for input, a wake-up or the time asked. The chores run
// every turn, so a source that shortened the wait to one of them (the sound
// device's closing time) has it done when the wait ends, and the loop
// sleeps again rather than turning with no wait at all.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/backend/Backend.h"

namespace nuv {

class TEventWait;

class TEventQueue {
public:
    // What a desktop does in a turn.
    struct TDesktop {
        // The display went away (the X server, the compositor).
        std::function<bool()> Lost;
        // Reads what the display sent, pushing what it translates; it may
        // stop once something is pending.
        std::function<void()> Read;
        // The turn's chores, before the display is read, at the loop's time.
        std::function<void(int64_t now)> Chores;
        // Sends the display what is queued for it before the loop sleeps;
        // idle: nothing is due until input comes.
        std::function<void(bool idle)> BeforeWait;
    };

    TEventQueue(TEventWait& wait, TDesktop desktop);

    void Push(TBackendEvent event) { FPending.push_back(std::move(event)); }
    bool Pending() const { return !FPending.empty(); }
    // TBackend::NextEvent: false when the time is up or the wait was woken.
    bool Next(TBackendEvent& event, int timeoutMs);
    // 1 once the display was lost, else 0.
    int ExitStatus() const { return FExitStatus; }

private:
    TEventWait& FWait;
    TDesktop FDesktop;
    std::deque<TBackendEvent> FPending;
    int FExitStatus = 0;
};

}  // namespace nuv
