// Start-up work measured headless: building the three windows as the program
// does before its first frame, and the first Show of a small window (its
// native window, back buffer and skin made on the spot).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"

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

}  // namespace
