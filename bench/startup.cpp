// Start-up work measured headless: building the three windows as the program
// does before its first frame, the first Show of a small window (its native
// window, back buffer and skin made on the spot) and a Show again (the skin
// decoded and the fonts started again, as a hidden window gave them back).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontCache.h"

namespace {

// A store of the benchmark's own, never the player's; and no window left
// over from an earlier benchmark.
void PrivateStore()
{
    setenv("NUVBRIKKO_REGISTRY", "/tmp/nuv-bench-startup.sqlite3", 1);
    nuv::FNUVBRK = nullptr;
    nuv::FHighScore = nullptr;
    nuv::FHighScoreNum = nullptr;
}

void BuildThreeWindows(benchmark::State& state)
{
    PrivateStore();
    for (auto _ : state) {
        nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
        app.CreateForm(nuv::FNUVBRK);
        app.CreateForm(nuv::FHighScore);
        app.CreateForm(nuv::FHighScoreNum);
        benchmark::DoNotOptimize(nuv::FHighScoreNum);
    }
    PrivateStore();
}
BENCHMARK(BuildThreeWindows)->Unit(benchmark::kMillisecond);

void FirstShowOfHighScoreWindow(benchmark::State& state)
{
    PrivateStore();
    nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
    app.CreateForm(nuv::FNUVBRK);
    app.CreateForm(nuv::FHighScore);
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = new nuv::TFHighScoreNum(&app);
        state.ResumeTiming();
        form->Show();
        app.ProcessMessages();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShowOfHighScoreWindow)->Unit(benchmark::kMicrosecond);

void ShowAgainOfHighScoreWindow(benchmark::State& state)
{
    PrivateStore();
    nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
    app.CreateForm(nuv::FNUVBRK);
    app.CreateForm(nuv::FHighScore);
    app.CreateForm(nuv::FHighScoreNum);
    for (auto _ : state) {
        nuv::FHighScoreNum->Show();
        app.ProcessMessages();
        nuv::FHighScoreNum->Hide();
        app.ProcessMessages();
    }
}
BENCHMARK(ShowAgainOfHighScoreWindow)->Unit(benchmark::kMicrosecond);

// A label's text with the font cache warm (0) and just released (1): the
// libraries and the matched files stay, so a restart is the face and its glyphs.
void TextAfterFontCacheRelease(benchmark::State& state)
{
    nuv::TBitmap bitmap(161, 21);
    nuv::TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetHeight(-13);
    canvas->TextOut(0, 0, "Ann Lee 0123");
    for (auto _ : state) {
        if (state.range(0))
            nuv::ReleaseFontCache();
        canvas->TextOut(0, 0, "Ann Lee 0123");
    }
}
BENCHMARK(TextAfterFontCacheRelease)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
