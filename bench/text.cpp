// Canvas text as the small windows draw it: a name measured and drawn into
// a label-sized bitmap, and the same run drawn again at a high-density
// present. Latin names take the direct path; the others are laid out
// (direction, shaping, fallback fonts).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/backend/DisplayScale.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr int kWidth = 161;
constexpr int kHeight = 21;

const char* const kNames[] = {
    "Ann Lee 0123",              // ASCII
    "Zo\xC3\xAB Bront\xC3\xAB",  // Latin with accents
    "\xD7\x93\xD7\x95\xD7\x93 \xD7\x9C\xD7\x95\xD7\x99",                  // Hebrew
    "\xD8\xB3\xD9\x84\xD9\x85\xD9\x89 \xD8\xB9\xD9\x84\xD9\x8A",          // Arabic
    "Dana \xD7\x93\xD7\x95\xD7\x93 12",                                   // mixed
};
const char* const kLabels[] = {"ascii", "latin", "hebrew", "arabic", "mixed"};

void UseFont(nuv::TCanvas* c)
{
    c->Font()->SetName("MS Sans Serif");
    c->Font()->SetHeight(-13);
    c->Brush()->SetStyle(nuv::bsClear);
}

void MeasureName(benchmark::State& state)
{
    nuv::TBitmap bitmap(kWidth, kHeight);
    nuv::TCanvas* canvas = bitmap.Canvas();
    UseFont(canvas);
    const std::string name = kNames[state.range(0)];
    canvas->TextWidth(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas->TextWidth(name));
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(MeasureName)->DenseRange(0, 4)->Unit(benchmark::kNanosecond);

// As a label paints: measured to centre it, then drawn.
void DrawName(benchmark::State& state)
{
    nuv::TBitmap bitmap(kWidth, kHeight);
    nuv::TCanvas* canvas = bitmap.Canvas();
    UseFont(canvas);
    const std::string name = kNames[state.range(0)];
    canvas->TextOut(0, 0, name);
    for (auto _ : state) {
        const int width = canvas->TextWidth(name);
        canvas->TextRect({0, 0, kWidth, kHeight}, (kWidth - width) / 2, 2, name);
    }
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(DrawName)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A name drawn into a back buffer that keeps its text, presented at factor 2.
void PresentName(benchmark::State& state)
{
    nuv::TBitmap bitmap(kWidth, kHeight);
    bitmap.Pixels().KeepsTextRuns = true;
    nuv::TCanvas* canvas = bitmap.Canvas();
    UseFont(canvas);
    canvas->TextOut(2, 2, kNames[state.range(0)]);
    const nuv::TDisplayScale scale(2);
    std::vector<nuv::TPixel> native(static_cast<size_t>(kWidth * 2) * static_cast<size_t>(kHeight * 2));
    for (auto _ : state) {
        scale.Present(bitmap.Pixels(), {0, 0, kWidth, kHeight}, native.data(), kWidth * 2, kWidth * 2,
                      kHeight * 2);
        benchmark::DoNotOptimize(native.data());
    }
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(PresentName)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
