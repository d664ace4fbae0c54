// The player's settings measured headless: reading them from the store (at
// every start, before the first key), the skin's menu from the call to its
// first frame and closed again, and the settings window made and shown for
// the first time (it is made when the player first asks for it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "app/UnitSettings.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/rtl/VirtualKeys.h"

namespace {

void PrivateStore()
{
    setenv("NUVBRIKKO_REGISTRY", "/tmp/nuv-bench-settings.sqlite3", 1);
    nuv::FNUVBRK = nullptr;
    nuv::FHighScore = nullptr;
    nuv::FHighScoreNum = nullptr;
    nuv::FSettings = nullptr;
}

// Every key and option stored, as after the player has changed them all.
void ReadStoredSettings(benchmark::State& state)
{
    PrivateStore();
    nuv::TPlayerSettings chosen;
    chosen.Keys.Bind({nuv::gcMoveLeft, 0}, 'A');
    chosen.SoundOn = false;
    nuv::TPlayerSettings none = chosen;
    none.Keys.ClearAll();
    none.SoundOn = !chosen.SoundOn;
    none.PauseOnFocusLoss = !chosen.PauseOnFocusLoss;
    nuv::SavePlayerSettings(none, chosen);
    for (auto _ : state)
        benchmark::DoNotOptimize(nuv::LoadPlayerSettings([](const std::string&) {}));
}
BENCHMARK(ReadStoredSettings)->Unit(benchmark::kMicrosecond);

void OpenAndCloseTheSkinsMenu(benchmark::State& state)
{
    PrivateStore();
    auto backend = std::make_unique<nuv::THeadlessBackend>();
    nuv::THeadlessBackend* headless = backend.get();
    nuv::TApplication app(std::move(backend));
    app.CreateForm(nuv::FNUVBRK);
    nuv::FNUVBRK->Show();  // the menu's keys reach it through its window
    app.ProcessMessages();
    // The menu's loop waits once it has painted its first frame.
    headless->OnIdle = [headless] { headless->Key(nuv::VK_ESCAPE); };
    for (auto _ : state)
        nuv::FNUVBRK->PopupMenuSkin->Popup(300, 300);
    headless->OnIdle = nullptr;
}
BENCHMARK(OpenAndCloseTheSkinsMenu)->Unit(benchmark::kMicrosecond);

void FirstShowOfSettingsWindow(benchmark::State& state)
{
    PrivateStore();
    nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
    app.CreateForm(nuv::FNUVBRK);
    for (auto _ : state) {
        auto* form = new nuv::TFSettings(&app);
        form->Show();
        app.ProcessMessages();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShowOfSettingsWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
