// Presenting a back buffer at the display scale: the whole main window (a
// first frame or an expose) and one falling figure's dirty rectangle, for
// each factor and filter.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/backend/DisplayScale.h"

using namespace nuv;

namespace {

// The main window with its border and caption, in logical pixels.
constexpr int kWidth = 501;
constexpr int kHeight = 460;

TPixelBuffer Skin()
{
    TPixelBuffer b;
    b.Resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            b.Row(y)[x] = 0xFF000000u | static_cast<TPixel>((x * 7) << 16 | (y * 5) << 8 | ((x + y) & 0xFF));
    return b;
}

void Present(benchmark::State& state, TRect dirty)
{
    const int factor = static_cast<int>(state.range(0));
    const TDisplayScale scale(factor, state.range(1) ? sfSmooth : sfNearest);
    const TPixelBuffer skin = Skin();
    std::vector<TPixel> native(static_cast<size_t>(kWidth * factor) * static_cast<size_t>(kHeight * factor));
    for (auto _ : state) {
        scale.Present(skin, dirty, native.data(), kWidth * factor, kWidth * factor, kHeight * factor);
        benchmark::DoNotOptimize(native.data());
    }
    state.SetLabel(state.range(1) ? "smooth" : "nearest");
    state.SetItemsProcessed(state.iterations() * dirty.Width() * dirty.Height() * factor * factor);
}

void BM_PresentWholeWindow(benchmark::State& state) { Present(state, {0, 0, kWidth, kHeight}); }
// A three-box figure moved by one column: its old and new place.
void BM_PresentFigure(benchmark::State& state) { Present(state, Bounds(117, 72, 64, 32)); }

}  // namespace

BENCHMARK(BM_PresentWholeWindow)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFigure)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);
