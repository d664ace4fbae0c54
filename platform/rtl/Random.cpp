/*
 * Keeps one 32-bit state shared by every caller; each Random call advances it by a linear
 * congruential step, so a seed set by SetRandSeed replays the same sequence.
 */
#include "platform/rtl/Random.h"

#include <chrono>

namespace nuv {
namespace {
uint32_t g_seed = 0;
}

void Randomize()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    g_seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void SetRandSeed(uint32_t seed) { g_seed = seed; }
uint32_t RandSeed() { return g_seed; }

int32_t Random(int32_t range)
{
    // Unsigned arithmetic wraps modulo 2^32, and the step runs even for a range of 0 or less.
    g_seed = g_seed * 0x08088405u + 1u;
    if (range <= 0)
        return 0;
    // Scale the 32-bit state onto the range: uniform to within 2^-32.
    return static_cast<int32_t>((static_cast<uint64_t>(g_seed) * static_cast<uint32_t>(range)) >> 32);
}

}  // namespace nuv
