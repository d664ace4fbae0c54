#pragma once
// Time in milliseconds. The message loop reads its clock from the backend
// (a TClock); a real backend reads the steady clock, the headless one keeps
// a virtual clock that tests advance.
#include <cstdint>

namespace nuv {

class TClock {
public:
    virtual ~TClock() = default;
    // Never goes back.
    virtual int64_t Now() const = 0;
};

// The system's steady clock.
int64_t GetTickCount64();

}  // namespace nuv
