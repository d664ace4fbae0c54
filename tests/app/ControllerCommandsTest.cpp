// The game controller in the main window, on a virtual clock: every default
// binding, a rebound button, the stick's dead zone and hysteresis, the
// repeat of a held move, several controllers, a controller going away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ControllerCommands.h"

namespace nuv::testing {
namespace {

// A step: an input (ciA...) with its value, or a controller gone (Input -1,
// Value: how many are left).
struct TStep {
    int64_t At;
    int Input;
    int Value;
    int Controller = 0;
};

struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    int64_t Until;  // the clock runs to here, looking every millisecond
    std::vector<TGameCommand> Expected;
    TBindingSlot Rebound{gcNewGame, 0};  // with Button put here first (cbNone: emptied), when given
    int Button = -1;
};

std::string Names(const std::vector<TGameCommand>& commands)
{
    std::string text;
    for (TGameCommand c : commands)
        text += std::string(text.empty() ? "" : " ") + GameCommandInfo(c).Name;
    return text;
}

// A press at t and its release 10 ms later.
std::vector<TStep> Tap(int input, int64_t t = 0) { return {{t, input, 1}, {t + 10, input, 0}}; }
constexpr int kGone = -1;

const std::vector<TCase> kCases = {
    // The defaults, one button at a time.
    {"D-pad left", Tap(ciLeft), 100, {gcMoveLeft}},
    {"D-pad right", Tap(ciRight), 100, {gcMoveRight}},
    {"D-pad up", Tap(ciUp), 100, {gcTurnLeft}},
    {"B", Tap(ciB), 100, {gcTurnLeft}},
    {"D-pad down", Tap(ciDown), 100, {gcTurnRight}},
    {"A", Tap(ciA), 100, {gcTurnRight}},
    {"X", Tap(ciX), 100, {gcDrop}},
    {"Y", Tap(ciY), 100, {gcDrop}},
    {"Start", Tap(ciStart), 100, {gcPauseOrContinue}},
    {"Back", Tap(ciBack), 100, {gcNewGame}},
    // The player's own: a button given to another command runs that one,
    // and a held button repeats only a command that repeats.
    {"A rebound to drop", Tap(ciA), 100, {gcDrop}, {gcDrop, 0}, cbA},
    {"the stick rebound to turn, held", {{0, ciStickX, -30000}, {400, ciStickX, 0}}, 600, {gcTurnLeft},
     {gcTurnLeft, 1}, cbStickLeft},
    {"X rebound to move right, held", {{0, ciX, 1}, {200, ciX, 0}}, 600, {gcMoveRight, gcMoveRight},
     {gcMoveRight, 0}, cbX},
    {"a button bound to nothing", Tap(ciBack), 100, {}, {gcNewGame, 0}, cbNone},
    // Holding a move: at once, after 170 ms, then every 50 ms; none after the release.
    {"held D-pad repeats", {{0, ciLeft, 1}, {300, ciLeft, 0}}, 600,
     {gcMoveLeft, gcMoveLeft, gcMoveLeft, gcMoveLeft}},  // 0, 170, 220, 270
    {"released before the first repeat", {{0, ciRight, 1}, {169, ciRight, 0}}, 600, {gcMoveRight}},
    // The stick: a resting or trembling stick never moves.
    {"stick inside the dead zone", {{0, ciStickX, -7999}, {10, ciStickX, 7999}, {20, ciStickX, 0}}, 400, {}},
    {"stick between dead zone and press", {{0, ciStickX, -15999}, {10, ciStickX, 15999}}, 400, {}},
    {"stick pushed, held and let go", {{0, ciStickX, -16000}, {200, ciStickX, 0}}, 600,
     {gcMoveLeft, gcMoveLeft}},  // 0, 170
    // Hysteresis: once pushed it holds until back inside the dead zone.
    {"stick trembling past the press line moves once",
     {{0, ciStickX, 17000}, {10, ciStickX, 12000}, {20, ciStickX, 17000}, {30, ciStickX, 9000}, {40, ciStickX, 7000}},
     100, {gcMoveRight}},
    {"stick across to the other side", {{0, ciStickX, -20000}, {10, ciStickX, 20000}, {20, ciStickX, 0}}, 100,
     {gcMoveLeft, gcMoveRight}},
    // Several controllers: each hold on its own; the latest one repeats.
    {"two controllers, the latest hold repeats",
     {{0, ciLeft, 1, 1}, {50, ciRight, 1, 2}, {100, ciRight, 0, 2}, {400, ciLeft, 0, 1}}, 600,
     {gcMoveLeft, gcMoveRight, gcMoveLeft, gcMoveLeft, gcMoveLeft}},  // left again from 270, 320, 370
    {"a controller going away lets its hold go", {{0, ciLeft, 1, 1}, {10, kGone, 1, 1}}, 600, {gcMoveLeft}},
    {"a stick held on a controller that went", {{0, ciStickX, 30000, 1}, {10, kGone, 0, 1}, {20, ciStickX, 30000, 1}},
     600, {gcMoveRight, gcMoveRight, gcMoveRight, gcMoveRight, gcMoveRight, gcMoveRight, gcMoveRight, gcMoveRight,
           gcMoveRight, gcMoveRight, gcMoveRight}},  // pushed again once it came back: 20, 190, 240 ... 590
};

TEST(ControllerCommands, TheBindingsOnAVirtualClock)
{
    for (const TCase& c : kCases) {
        TBindings buttons(bkButtons);
        if (c.Button > cbNone)
            buttons.Bind(c.Rebound, c.Button);
        else if (c.Button == cbNone)
            buttons.Clear(c.Rebound);
        TControllerCommands commands;
        std::vector<TGameCommand> out;
        size_t next = 0;
        for (int64_t now = 0; now <= c.Until; ++now) {
            for (; next < c.Steps.size() && c.Steps[next].At == now; ++next) {
                const TStep& s = c.Steps[next];
                TBackendEvent e;
                e.Kind = s.Input == kGone ? beControllerRemoved : beController;
                e.Key = s.Input;
                e.Value = s.Value;
                e.Controller = s.Controller;
                commands.Handle(e, buttons, now, out);
            }
            if (auto due = commands.NextDue(); due && *due <= now)
                commands.Tick(now, out);
        }
        EXPECT_EQ(Names(out), Names(c.Expected)) << c.Name;
    }
}

TEST(ControllerCommands, ALateLookGivesOneStepNotABurst)
{
    TControllerCommands commands;
    std::vector<TGameCommand> out;
    TBackendEvent e;
    e.Kind = beController;
    e.Key = ciRight;
    e.Value = 1;
    commands.Handle(e, TBindings(bkButtons), 0, out);
    commands.Tick(1000, out);
    EXPECT_EQ(out.size(), 2u);
    ASSERT_TRUE(commands.NextDue());
    EXPECT_EQ(*commands.NextDue(), 1050);
}

TEST(ControllerButtons, NamesReadInAnyCaseAndShownToThePlayer)
{
    for (int b = cbA; b < kControllerButtonCount; ++b) {
        std::string upper = ButtonName(b);
        for (char& ch : upper)
            ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        EXPECT_EQ(ButtonFromName(ButtonName(b)), b) << ButtonName(b);
        EXPECT_EQ(ButtonFromName(upper), b) << upper;
        EXPECT_FALSE(ButtonCaption(b).empty());
    }
    for (const char* bad : {"", "leftx", "lefty-", "a ", "dpupp", "guide"})
        EXPECT_FALSE(ButtonFromName(bad)) << bad;
}

}  // namespace
}  // namespace nuv::testing
