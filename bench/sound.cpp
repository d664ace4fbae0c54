// A sound's cost to the loop: the conversion on its first play (a game
// sound, and the longest sound allowed), and every later play, which finds
// the converted clip again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/system/Sound.h"
#include "support/WaveImage.h"

namespace {

// 16-bit mono at the given rate, lasting ms.
std::vector<uint8_t> Samples(int rate, int ms)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(rate) * ms / 1000 * 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37);
    return bytes;
}

// Args: source rate, length in ms. 22050 Hz for 220 ms is the game's
// landing sound; ten seconds is the limit.
void BM_ConvertClip(benchmark::State& state)
{
    const auto rate = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes = Samples(rate, static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nuv::ConvertClip({nuv::sfS16, 1, rate}, bytes.data(), bytes.size()));
}
BENCHMARK(BM_ConvertClip)->Args({22050, 220})->Args({22050, 10000})->Args({8000, 10000})->Args({48000, 10000})
    ->Unit(benchmark::kMicrosecond);

// sndPlaySoundA of the landing sound after its first play: parse, find the
// clip by its samples, hand it to the output.
void BM_PlayAgain(benchmark::State& state)
{
    nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
    std::vector<uint8_t> wav = nuv::testing::WaveImage(1, 16, 1, 22050, 4851);
    auto* sound = reinterpret_cast<nuv::LPCSTR>(wav.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(nuv::sndPlaySoundA(sound, nuv::SND_ASYNC | nuv::SND_MEMORY, wav.size()));
}
BENCHMARK(BM_PlayAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
