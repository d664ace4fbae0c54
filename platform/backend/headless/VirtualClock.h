#pragma once
// A clock that only moves when told. While one exists the timer queue runs
// on it; Advance steps time forward and fires every timer tick that falls
// due on the way, in order, as a real loop would have.
#include <cstdint>

#include "platform/rtl/Clock.h"

namespace nuv {

class TVirtualClock : public TClock {
public:
    explicit TVirtualClock(int64_t start = 0);
    ~TVirtualClock() override;
    TVirtualClock(const TVirtualClock&) = delete;
    TVirtualClock& operator=(const TVirtualClock&) = delete;

    int64_t Now() const override { return FNow; }
    // Returns the number of timer ticks fired.
    int Advance(int64_t ms);

private:
    int64_t FNow;
};

}  // namespace nuv
