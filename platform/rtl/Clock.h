#pragma once
// The message loop's time source in milliseconds. Real runs read the steady
// clock; the headless backend installs a virtual clock that tests advance.
#include <cstdint>
#include <functional>

namespace nuv {

using TClockSource = std::function<int64_t()>;

int64_t GetTickCount64();
// Installs a clock; an empty function restores the steady clock.
void SetClockSource(TClockSource source);

}  // namespace nuv
