#pragma once
// The message loop's timers. A timer is due at a point of the loop's clock;
// the loop fires what is due, each timer at most once per call, and the next
// period counts from the moment it fired, so a late loop never builds a
// backlog of ticks. Its time is the clock attached last (the application
// attaches its backend), or the steady clock when none is.
#include <cstdint>
#include <optional>
#include <vector>

namespace nuv {

class TClock;
class TTimer;

class TTimerQueue {
public:
    static TTimerQueue& Instance();

    void AttachClock(TClock* clock);
    // Detaching in any order is safe: the queue never keeps a clock that went.
    void DetachClock(TClock* clock);
    int64_t Now() const;

    void Schedule(TTimer* timer, int64_t due);
    void Cancel(TTimer* timer);
    bool IsScheduled(const TTimer* timer) const;
    std::optional<int64_t> NextDue() const;
    // Fires every timer due at or before now, earliest first. Returns how many fired.
    int FireDue(int64_t now);

private:
    struct Entry {
        TTimer* timer;
        int64_t due;
        uint64_t order;  // ties fire in the order they were scheduled
    };
    std::vector<Entry> FEntries;
    std::vector<TClock*> FClocks;
    uint64_t FNextOrder = 0;
};

}  // namespace nuv
