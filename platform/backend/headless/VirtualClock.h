#pragma once
// A clock that only moves when told. While one exists it is the message
// loop's clock; Advance steps time forward and fires every timer tick that
// falls due on the way, in order, as a real loop would have.
#include <cstdint>

namespace nuv {

class TVirtualClock {
public:
    explicit TVirtualClock(int64_t start = 0);
    ~TVirtualClock();
    TVirtualClock(const TVirtualClock&) = delete;
    TVirtualClock& operator=(const TVirtualClock&) = delete;

    int64_t Now() const { return FNow; }
    // Returns the number of timer ticks fired.
    int Advance(int64_t ms);

private:
    int64_t FNow;
};

}  // namespace nuv
