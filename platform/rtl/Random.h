#pragma once
// The run-time library's pseudo-random generator: one global linear
// congruential sequence, seedable so that whole games replay exactly.
#include <cstdint>

namespace nuv {

// Seeds the generator from the clock.
void Randomize();
void SetRandSeed(uint32_t seed);
uint32_t RandSeed();
// Uniform in 0 .. range-1; 0 when range <= 0.
int32_t Random(int32_t range);

}  // namespace nuv
