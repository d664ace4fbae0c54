// A whole game from a game controller, in the real program on the X
// display: SDL's virtual controller comes after the start, pauses and
// continues with Start, moves (a held move repeats, and a button the player
// stored moves too), turns, drops until the board overflows, goes away
// mid-game (which pauses) and comes back, and accepts the name the name
// window offers and closes the high-score window with A.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "desktop/VirtualController.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"
#include "platform/system/Registry.h"
#include "platform/system/UserName.h"
#include "support/ScratchDir.h"

namespace nuv::testing {
namespace {

// Steps run one after another on the loop's own thread: each acts once,
// then waits until its condition holds (or fails the test after its time).
struct TStep {
    const char* What;
    std::function<void()> Act;
    std::function<bool()> Done;
    int TimeoutMs = 1000;
};

class TScript {
public:
    explicit TScript(std::vector<TStep> steps) : FSteps(std::move(steps))
    {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetInterval(10);
        FTimer->SetOnTimer(TNotifyEvent([this](TObject*) { Tick(); }));
    }
    std::vector<std::string> Failures;

private:
    void Tick()
    {
        const int64_t now = Application->Backend()->Now();
        if (FNext >= FSteps.size()) {
            FTimer->SetEnabled(false);
            Application->Terminate();
            // The loop looks at the flag once the modal windows are gone.
            if (TForm* modal = Application->ModalForm())
                modal->Close();
            return;
        }
        TStep& step = FSteps[FNext];
        if (!FActed) {
            FActed = true;
            FStarted = now;
            if (step.Act)
                step.Act();
            return;
        }
        if (!step.Done || step.Done()) {
            ++FNext;
            FActed = false;
        } else if (now - FStarted > step.TimeoutMs) {
            Failures.push_back(step.What);
            FNext = FSteps.size();
        }
    }

    std::vector<TStep> FSteps;
    std::unique_ptr<TTimer> FTimer;
    size_t FNext = 0;
    bool FActed = false;
    int64_t FStarted = 0;
};

TEST(DesktopGame, PlayedToItsEndFromAGameController)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    TScratchHive hive;
    ::setenv("NUVBRIKKO_SCALE", "1", 1);
    {
        // Any game beats a stored best of -1: the name window will come.
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("SoftWare\\NuvBrikko", true));
        reg.WriteInteger("Scores", -1);
        // The player's own button, stored as nuvreg stores it.
        ASSERT_TRUE(reg.OpenKey("Settings\\Controller", true));
        reg.WriteString("MoveRight", "Y");
    }
    auto owned = std::make_unique<TX11Backend>();
    TX11Backend* backend = owned.get();
    TApplication application(std::move(owned));
    Application->Initialize();
    Application->CreateForm(FNUVBRK);
    Application->CreateForm(FHighScore);
    Application->CreateForm(FHighScoreNum);
    ASSERT_TRUE(backend->StartGameControllers());

    std::unique_ptr<TVirtualController> controller;
    int64_t pressedAt = 0;
    auto press = [&](SDL_GameControllerButton button) {
        controller->Button(button, true);
        pressedAt = Application->Backend()->Now();
    };
    auto releasedAfter = [&](SDL_GameControllerButton button, int ms) {
        return [&, button, ms] {
            if (Application->Backend()->Now() - pressedAt < ms)
                return false;
            controller->Button(button, false);
            return true;
        };
    };
    TNuvBrikko* game = FNUVBRK->NuvBrikko;
    auto playing = [game] { return !game->Stopped() && game->FallTimer().Enabled(); };
    auto paused = [game] { return !game->Stopped() && !game->FallTimer().Enabled(); };
    auto wait = [&](int ms) {
        return [&, ms] { return Application->Backend()->Now() - pressedAt >= ms; };
    };
    int startX = 0;
    const std::string account = AccountFullName();

    TScript script({
        {"a controller comes after the start",
         [&] {
             controller = std::make_unique<TVirtualController>();
             pressedAt = Application->Backend()->Now();
         },
         wait(300)},
        {"Back starts a new game", [&] { press(SDL_CONTROLLER_BUTTON_BACK); }, releasedAfter(SDL_CONTROLLER_BUTTON_BACK, 30)},
        {"the game runs", nullptr, playing},
        {"Start pauses", [&] { press(SDL_CONTROLLER_BUTTON_START); }, releasedAfter(SDL_CONTROLLER_BUTTON_START, 30)},
        {"paused by Start", nullptr, paused},
        {"Start continues", [&] { press(SDL_CONTROLLER_BUTTON_START); }, releasedAfter(SDL_CONTROLLER_BUTTON_START, 30)},
        {"continued by Start", nullptr, playing},
        {"left held", [&] { startX = game->Falling().X(); press(SDL_CONTROLLER_BUTTON_DPAD_LEFT); },
         releasedAfter(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 240)},
        {"a held move repeats", nullptr, [&] { return game->Falling().X() <= startX - 2 || game->Falling().CollidesAt(game->Falling().X() - 1, game->Falling().Y()); }},
        {"B turns", [&] { press(SDL_CONTROLLER_BUTTON_B); }, releasedAfter(SDL_CONTROLLER_BUTTON_B, 30)},
        {"Y, the player's own button, moves right",
         [&] {
             startX = game->Falling().X();
             press(SDL_CONTROLLER_BUTTON_Y);
         },
         releasedAfter(SDL_CONTROLLER_BUTTON_Y, 30)},
        {"moved right by Y", nullptr,
         [&] {
             return game->Falling().X() > startX || game->Falling().CollidesAt(startX + 1, game->Falling().Y());
         }},
        {"the controller goes away mid-game", [&] { controller->Detach(); }, nullptr},
        {"which pauses the game", nullptr, paused},
        {"it comes back", [&] { controller = std::make_unique<TVirtualController>(); pressedAt = Application->Backend()->Now(); },
         wait(300)},
        {"Start continues again", [&] { press(SDL_CONTROLLER_BUTTON_START); }, releasedAfter(SDL_CONTROLLER_BUTTON_START, 30)},
        {"continued after the controller came back", nullptr, playing},
        {"X drops until the board overflows and the name is asked",
         [&] { press(SDL_CONTROLLER_BUTTON_X); },
         [&] {
             if (Application->ModalForm() == FHighScore)
                 return true;
             // Press and release by turns, a press every 60 ms.
             const int64_t held = Application->Backend()->Now() - pressedAt;
             if (held >= 30)
                 controller->Button(SDL_CONTROLLER_BUTTON_X, false);
             if (held >= 60)
                 press(SDL_CONTROLLER_BUTTON_X);
             return false;
         },
         60000},
        {"the name window offers the account's name", [&] { controller->Button(SDL_CONTROLLER_BUTTON_X, false); },
         [&] { return FHighScore->EditName->Text() == account; }},
        {"A accepts it", [&] { press(SDL_CONTROLLER_BUTTON_A); }, releasedAfter(SDL_CONTROLLER_BUTTON_A, 30)},
        {"the high-score window shows it", nullptr,
         [&] { return Application->ModalForm() == FHighScoreNum && FHighScoreNum->LabelName->Caption() == account; }},
        {"A closes the high-score window", [&] { press(SDL_CONTROLLER_BUTTON_A); }, releasedAfter(SDL_CONTROLLER_BUTTON_A, 30)},
        {"no small window is left", nullptr, [&] { return Application->ModalForm() == nullptr; }},
    });
    Application->Run();
    EXPECT_EQ(script.Failures, std::vector<std::string>{});
    EXPECT_FALSE(account.empty());
    controller.reset();
}

}  // namespace
}  // namespace nuv::testing
