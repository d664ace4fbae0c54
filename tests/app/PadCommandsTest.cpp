// The game controller's table, on a virtual clock: every row of it in the
// main window and in the small windows, the stick's dead zone and
// hysteresis, the repeat of a held move, several pads, a pad going away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PadCommands.h"

namespace nuv::testing {
namespace {

struct TStep {
    int64_t At;
    int Control;
    int Value;
    int Pad = 0;
};

struct TCase {
    const char* Name;
    TPadTarget Target;
    std::vector<TStep> Steps;
    int64_t Until;  // the clock runs to here, looking every millisecond
    std::vector<TPadCommand> Expected;
};

const char* Name(TPadCommand c)
{
    static constexpr const char* kNames[] = {"MoveLeft", "MoveRight",       "TurnLeft", "TurnRight", "Drop",
                                             "PauseOrContinue", "NewGame", "Accept",   "PadsGone"};
    return kNames[c];
}

std::string Names(const std::vector<TPadCommand>& commands)
{
    std::string text;
    for (TPadCommand c : commands)
        text += std::string(text.empty() ? "" : " ") + Name(c);
    return text;
}

// A press at t and its release 10 ms later.
std::vector<TStep> Tap(int control, int64_t t = 0) { return {{t, control, 1}, {t + 10, control, 0}}; }

constexpr auto M = ptMainWindow;
constexpr auto S = ptSmallWindow;

const std::vector<TCase> kCases = {
    // The table, one button at a time.
    {"D-pad left", M, Tap(pcLeft), 100, {pdMoveLeft}},
    {"D-pad right", M, Tap(pcRight), 100, {pdMoveRight}},
    {"D-pad up", M, Tap(pcUp), 100, {pdTurnLeft}},
    {"B", M, Tap(pcB), 100, {pdTurnLeft}},
    {"D-pad down", M, Tap(pcDown), 100, {pdTurnRight}},
    {"A", M, Tap(pcA), 100, {pdTurnRight}},
    {"X", M, Tap(pcX), 100, {pdDrop}},
    {"Y", M, Tap(pcY), 100, {pdDrop}},
    {"Start", M, Tap(pcStart), 100, {pdPauseOrContinue}},
    {"Back", M, Tap(pcBack), 100, {pdNewGame}},
    {"A in a small window", S, Tap(pcA), 100, {pdAccept}},
    {"Start in a small window", S, Tap(pcStart), 100, {pdAccept}},
    {"moves, turns and drops do nothing in a small window", S,
     {{0, pcLeft, 1}, {1, pcB, 1}, {2, pcX, 1}, {3, pcBack, 1}, {4, pcStickX, -30000}}, 400, {}},
    // Holding a move: at once, after 170 ms, then every 50 ms; none after the release.
    {"held D-pad repeats", M, {{0, pcLeft, 1}, {300, pcLeft, 0}}, 600,
     {pdMoveLeft, pdMoveLeft, pdMoveLeft, pdMoveLeft}},  // 0, 170, 220, 270
    {"released before the first repeat", M, {{0, pcRight, 1}, {169, pcRight, 0}}, 600, {pdMoveRight}},
    // The stick: a resting or trembling stick never moves.
    {"stick inside the dead zone", M, {{0, pcStickX, -7999}, {10, pcStickX, 7999}, {20, pcStickX, 0}}, 400, {}},
    {"stick between dead zone and press", M, {{0, pcStickX, -15999}, {10, pcStickX, 15999}}, 400, {}},
    {"stick pushed, held and let go", M, {{0, pcStickX, -16000}, {200, pcStickX, 0}}, 600,
     {pdMoveLeft, pdMoveLeft}},  // 0, 170
    // Hysteresis: once pushed it holds until back inside the dead zone.
    {"stick trembling past the press line moves once", M,
     {{0, pcStickX, 17000}, {10, pcStickX, 12000}, {20, pcStickX, 17000}, {30, pcStickX, 9000}, {40, pcStickX, 7000}},
     100, {pdMoveRight}},
    {"stick across to the other side", M, {{0, pcStickX, -20000}, {10, pcStickX, 20000}, {20, pcStickX, 0}}, 100,
     {pdMoveLeft, pdMoveRight}},
    // Several pads: each hold on its own; the latest one repeats.
    {"two pads, the latest hold repeats", M,
     {{0, pcLeft, 1, 1}, {50, pcRight, 1, 2}, {100, pcRight, 0, 2}, {400, pcLeft, 0, 1}}, 600,
     {pdMoveLeft, pdMoveRight, pdMoveLeft, pdMoveLeft, pdMoveLeft}},  // left again from 270, 320, 370
    {"a pad going away lets its hold go", M, {{0, pcLeft, 1, 1}, {10, pcRemoved, 1, 1}}, 600, {pdMoveLeft}},
    {"the last pad going away", M, {{0, pcLeft, 1, 1}, {10, pcRemoved, 0, 1}}, 600, {pdMoveLeft, pdPadsGone}},
    {"a pad coming does nothing", M, {{0, pcAdded, 1, 3}}, 100, {}},
};

TEST(PadCommands, TheTableOnAVirtualClock)
{
    for (const TCase& c : kCases) {
        TPadCommands pads;
        std::vector<TPadCommand> out;
        size_t next = 0;
        for (int64_t now = 0; now <= c.Until; ++now) {
            for (; next < c.Steps.size() && c.Steps[next].At == now; ++next) {
                TBackendEvent e;
                e.Kind = bePad;
                e.Key = c.Steps[next].Control;
                e.Value = c.Steps[next].Value;
                e.Pad = c.Steps[next].Pad;
                pads.Handle(e, c.Target, now, out);
            }
            if (auto due = pads.NextDue(); due && *due <= now)
                pads.Tick(now, out);
        }
        EXPECT_EQ(Names(out), Names(c.Expected)) << c.Name;
    }
}

TEST(PadCommands, ALateLookGivesOneStepNotABurst)
{
    TPadCommands pads;
    std::vector<TPadCommand> out;
    TBackendEvent e;
    e.Kind = bePad;
    e.Key = pcRight;
    e.Value = 1;
    pads.Handle(e, ptMainWindow, 0, out);
    pads.Tick(1000, out);
    EXPECT_EQ(out.size(), 2u);
    ASSERT_TRUE(pads.NextDue());
    EXPECT_EQ(*pads.NextDue(), 1050);
}

}  // namespace
}  // namespace nuv::testing
