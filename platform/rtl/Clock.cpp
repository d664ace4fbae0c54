/*
 * Milliseconds from the steady clock's own starting point, not any calendar date.
 */
#include "platform/rtl/Clock.h"

#include <chrono>

namespace nuv {

int64_t GetTickCount64()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace nuv
