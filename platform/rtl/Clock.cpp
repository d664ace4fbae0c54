#include "platform/rtl/Clock.h"

#include <chrono>

namespace nuv {
namespace {
TClockSource& Source()
{
    static TClockSource source;
    return source;
}
}  // namespace

int64_t GetTickCount64()
{
    if (Source())
        return Source()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetClockSource(TClockSource source) { Source() = std::move(source); }

}  // namespace nuv
