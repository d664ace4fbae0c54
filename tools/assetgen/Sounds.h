#pragma once
// The four game sounds, synthesised: 16-bit PCM mono WAV file images.
#include <cstdint>
#include <vector>

namespace nuv::art {

constexpr int kSampleRate = 22050;

std::vector<uint8_t> ThudSound();     // a figure lands
std::vector<uint8_t> ChimeSound();    // rows cleared
std::vector<uint8_t> LostSound();     // game over
std::vector<uint8_t> FanfareSound();  // a new best score

}  // namespace nuv::art
