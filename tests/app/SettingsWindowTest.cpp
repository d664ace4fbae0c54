// The settings window: editing the key table from the keyboard and the
// mouse, the options, Defaults, moving about and closing, its outline, and
// how a slot shows that it waits.
#include "app/UnitSettings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/Timer.h"
#include "platform/rtl/VirtualKeys.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

constexpr TBindingSlot kNewGame1{gcNewGame, 0}, kPause2{gcPause, 1}, kExit2{gcExit, 1}, kDrop1{gcDrop, 0},
    kDrop2{gcDrop, 1}, kTurnRight2{gcTurnRight, 1};

// A step of the player's: a key pressed and let go, or a click on a slot.
struct TStep {
    int Key = 0;
    std::optional<TBindingSlot> Click;
};
TStep Press(int key) { return {key, std::nullopt}; }
TStep ClickOn(TBindingSlot slot) { return {0, slot}; }

class SettingsWindowTest : public FormsTest {
protected:
    SettingsWindowTest()
    {
        Window = new TFSettings(App.get());
        Window->Show();
        App->ProcessMessages();
    }

    void Do(const TStep& step)
    {
        if (step.Click) {
            TNuvKeySlot* slot = Window->Slot(*step.Click);
            TPoint p = At(slot, slot->Width() / 2, slot->Height() / 2);
            Backend->Click(p.X, p.Y);
        } else {
            Backend->Key(step.Key);
        }
        App->ProcessMessages();
    }
    void Do(const std::vector<TStep>& steps)
    {
        for (const TStep& step : steps)
            Do(step);
    }
    void Keys(const std::vector<int>& keys)
    {
        for (int key : keys)
            Do(Press(key));
    }
    void ClickAt(TControl* control)
    {
        TPoint p = At(control, control->Width() / 2, control->Height() / 2);
        Backend->Click(p.X, p.Y);
        App->ProcessMessages();
    }

    // The key slots as they show: the key, or the lost key as "-key".
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (int c = 0; c < kBindableCommandCount; ++c)
            for (int i = 0; i < kBindingsPerCommand; ++i) {
                TNuvKeySlot* slot = Window->Slot({TGameCommand(c), i});
                shown.push_back(slot->LostKey() ? -slot->LostKey() : slot->Key());
            }
        return shown;
    }
    static std::vector<int> Expected(const TBindings& keys, std::optional<TBindingSlot> lost = {}, int lostKey = 0)
    {
        std::vector<int> shown;
        for (int c = 0; c < kBindableCommandCount; ++c)
            for (int i = 0; i < kBindingsPerCommand; ++i)
                shown.push_back(lost == TBindingSlot{TGameCommand(c), i} ? -lostKey : keys.Input(TGameCommand(c), i));
        return shown;
    }

    TFSettings* Window = nullptr;
};

// ---- Editing the key table ------------------------------------------------

// A slot and the key expected there (0: empty).
using TSlotKeys = std::vector<std::pair<TBindingSlot, int>>;

struct TEditCase {
    const char* Name;
    std::vector<TStep> Steps;
    TSlotKeys Changed;             // where the table differs from the game's own
    std::optional<TBindingSlot> Lost;  // the slot that shows the lost look
    int LostKey;
    std::optional<TBindingSlot> Waiting;
};

void PrintTo(const TEditCase& c, std::ostream* out) { *out << c.Name; }

// The game's own table with the given slots changed.
TBindings DefaultsWith(const TSlotKeys& changed)
{
    TBindings keys;
    for (const auto& [slot, key] : changed)
        keys.Clear(slot);
    for (const auto& [slot, key] : changed)
        if (key)
            keys.Bind(slot, key);
    return keys;
}

class SettingsEditTest : public SettingsWindowTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(SettingsEditTest, ChangesTheTableAsThePlayerAsked)
{
    const TEditCase& c = GetParam();
    Do(c.Steps);
    const TBindings expected = DefaultsWith(c.Changed);
    EXPECT_EQ(Window->Settings().Keys, expected);
    EXPECT_EQ(Shown(), Expected(expected, c.Lost, c.LostKey));
    EXPECT_EQ(Window->WaitingSlot(), c.Waiting);
    for (int command = 0; command < kBindableCommandCount; ++command)
        for (int i = 0; i < kBindingsPerCommand; ++i) {
            TBindingSlot slot{TGameCommand(command), i};
            EXPECT_EQ(Window->Slot(slot)->Waiting(), c.Waiting == slot) << command << "/" << i;
        }
    EXPECT_TRUE(Window->Visible());
}

// F5 is New game's first key, Space Drop's second, Enter Drop's first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsEditTest,
    ::testing::Values(
        // Down to Pause, across to its second slot, Enter, then the key.
        TEditCase{"AFreeKeyFromTheKeyboard", {Press(VK_DOWN), Press(VK_RIGHT), Press(VK_RETURN), Press('P')},
                  {{kPause2, 'P'}}, {}, 0, {}},
        TEditCase{"AFreeKeyByAClick", {ClickOn(kExit2), Press('Q')}, {{kExit2, 'Q'}}, {}, 0, {}},
        TEditCase{"AKeyBoundElsewhere", {ClickOn(kPause2), Press(VK_F5)}, {{kNewGame1, 0}, {kPause2, VK_F5}},
                  kNewGame1, VK_F5, {}},
        TEditCase{"AKeyOfTheSameCommand", {ClickOn(kDrop1), Press(VK_SPACE)}, {{kDrop2, 0}, {kDrop1, VK_SPACE}},
                  kDrop2, VK_SPACE, {}},
        // The lost look lasts until the next change only.
        TEditCase{"TheLostLookUntilTheNextChange", {ClickOn(kPause2), Press(VK_F5), ClickOn(kExit2), Press('Q')},
                  {{kNewGame1, 0}, {kPause2, VK_F5}, {kExit2, 'Q'}}, {}, 0, {}},
        TEditCase{"EscCallsTheWaitOff", {ClickOn(kDrop1), Press(VK_ESCAPE)}, {}, {}, 0, {}},
        TEditCase{"EscKeepsTheLostLook", {ClickOn(kPause2), Press(VK_F5), ClickOn(kExit2), Press(VK_ESCAPE)},
                  {{kNewGame1, 0}, {kPause2, VK_F5}}, kNewGame1, VK_F5, {}},
        // The first slot is selected when the window opens.
        TEditCase{"BackspaceEmptiesTheSelectedSlot", {Press(VK_BACK)}, {{kNewGame1, 0}}, {}, 0, {}},
        TEditCase{"DeleteEmptiesTheWaitingSlot", {ClickOn(kDrop2), Press(VK_DELETE)}, {{kDrop2, 0}}, {}, 0, {}},
        TEditCase{"ShiftAndCtrlArePassedOverAndTheWaitGoesOn", {ClickOn(kExit2), Press(VK_SHIFT), Press(VK_CONTROL)},
                  {}, {}, 0, kExit2},
        TEditCase{"AKeyAfterShift", {ClickOn(kExit2), Press(VK_SHIFT), Press('Q')}, {{kExit2, 'Q'}}, {}, 0, {}},
        // Enter starts the wait; Enter again, once let go, is the key chosen.
        TEditCase{"EnterItself", {Press(VK_RETURN), Press(VK_RETURN)}, {{kDrop1, 0}, {kNewGame1, VK_RETURN}}, kDrop1,
                  VK_RETURN, {}},
        TEditCase{"ClickingAnotherSlotMovesTheWait", {ClickOn(kDrop1), ClickOn(kTurnRight2)}, {}, {}, 0,
                  kTurnRight2}),
    [](const auto& info) { return std::string(info.param.Name); });

// A held Enter repeats its press before it is let go: the repeat is not
// taken for the key chosen.
TEST_F(SettingsWindowTest, TheKeyThatStartedTheWaitCountsOnlyOnceLetGo)
{
    Backend->KeyDown(VK_RETURN);
    Backend->KeyDown(VK_RETURN);
    App->ProcessMessages();
    EXPECT_EQ(Window->WaitingSlot(), kNewGame1);
    EXPECT_EQ(Window->Settings().Keys, TBindings{});
    Backend->KeyUp(VK_RETURN);
    Do(Press('N'));
    EXPECT_EQ(Window->Settings().Keys.Input(kNewGame1), 'N');
}

// The Enter that started the wait is let go while another program has the
// keyboard: the next Enter, back in the window, is the key chosen.
TEST_F(SettingsWindowTest, TheKeyThatStartedTheWaitIsForgottenWhenTheWindowLosesTheFocus)
{
    const TNativeWindow window = Window->NativeWindow();
    Backend->KeyDown(VK_RETURN);
    App->ProcessMessages();
    Backend->FocusElsewhere();
    Backend->KeyUp(VK_RETURN);
    App->ProcessMessages();
    Backend->Focus(window);
    Do(Press(VK_RETURN));
    EXPECT_EQ(Window->Settings().Keys.Input(kNewGame1), VK_RETURN);
}

TEST_F(SettingsWindowTest, ClickingASlotSelectsItAndStartsAWait)
{
    Do(ClickOn(kDrop2));
    EXPECT_EQ(Window->WaitingSlot(), kDrop2);
    EXPECT_EQ(Window->SelectedControl(), Window->Slot(kDrop2));
    EXPECT_TRUE(Window->Slot(kDrop2)->Selected());
    EXPECT_FALSE(Window->Slot(kNewGame1)->Selected());
    // A press on the skin around the table calls it off.
    TPoint skin = At(Window->NuvImagePanelSettings, 280, 460);
    Backend->Click(skin.X, skin.Y);
    App->ProcessMessages();
    EXPECT_EQ(Window->WaitingSlot(), std::nullopt);
}

// ---- Defaults and the options ---------------------------------------------

class SettingsDefaultsTest : public SettingsWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsDefaultsTest, RestoreTheKeysAndKeepTheOptions)
{
    TPlayerSettings own;
    own.Keys.Bind(kNewGame1, 'N');
    own.Keys.Clear(kDrop2);
    own.SoundOn = false;
    own.PauseOnFocusLoss = true;
    Window->SetSettings(own);
    Do({ClickOn(kPause2), Press(VK_F5)});  // a lost look to end
    if (GetParam())
        ClickAt(Window->NuvImageButtonDefaults);
    else
        Keys({VK_UP, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
              VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT, VK_RETURN});
    TPlayerSettings expected = own;
    expected.Keys = TBindings{};
    EXPECT_EQ(Window->Settings(), expected);
    EXPECT_EQ(Shown(), Expected(TBindings{}));
    EXPECT_TRUE(Window->Visible());
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsDefaultsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ByItsPad" : "ByEnter"); });

struct TToggleCase {
    const char* Name;
    std::vector<int> Keys;
    bool ClickSound, ClickPause;
    bool WantSound, WantPause;
};

void PrintTo(const TToggleCase& c, std::ostream* out) { *out << c.Name; }

class SettingsToggleTest : public SettingsWindowTest, public ::testing::WithParamInterface<TToggleCase> {};

TEST_P(SettingsToggleTest, FlipsTheOption)
{
    const TToggleCase& c = GetParam();
    TPlayerSettings start;  // sound on, no pause
    Window->SetSettings(start);
    Keys(c.Keys);
    if (c.ClickSound)
        ClickAt(Window->NuvToggleSound);
    if (c.ClickPause)
        ClickAt(Window->NuvTogglePause);
    EXPECT_EQ(Window->Settings().SoundOn, c.WantSound);
    EXPECT_EQ(Window->Settings().PauseOnFocusLoss, c.WantPause);
    EXPECT_EQ(Window->NuvToggleSound->Checked(), c.WantSound);
    EXPECT_EQ(Window->NuvTogglePause->Checked(), c.WantPause);
    EXPECT_EQ(Window->Settings().Keys, TBindings{});
}

constexpr int kUp = VK_UP, kDown = VK_DOWN;
INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsToggleTest,
    ::testing::Values(TToggleCase{"SoundByAClick", {}, true, false, false, false},
                      TToggleCase{"PauseByAClick", {}, false, true, true, true},
                      TToggleCase{"BothByClicks", {}, true, true, false, true},
                      TToggleCase{"SoundByEnter", {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                                   kDown, VK_RETURN},
                                  false, false, false, false},
                      TToggleCase{"PauseBySpaceFromThePads",
                                  {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                   kDown, kUp, VK_SPACE},
                                  false, false, true, true},
                      TToggleCase{"SoundTwiceBySpace", {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                                        kDown, kDown, VK_SPACE, VK_SPACE},
                                  false, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Moving about and closing ---------------------------------------------

struct TCloseCase {
    const char* Name;
    std::vector<int> Keys;
};

void PrintTo(const TCloseCase& c, std::ostream* out) { *out << c.Name; }

class SettingsCloseTest : public SettingsWindowTest, public ::testing::WithParamInterface<TCloseCase> {};

// Each way closes and keeps what was changed before: 'Q' for Exit.
TEST_P(SettingsCloseTest, KeepsTheEdits)
{
    Do({ClickOn(kExit2), Press('Q')});
    Keys(GetParam().Keys);
    EXPECT_FALSE(Window->Visible());
    EXPECT_EQ(Window->Settings().Keys.Input(kExit2), 'Q');
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsCloseTest,
    ::testing::Values(TCloseCase{"EscWhileNothingWaits", {VK_ESCAPE}},
                      TCloseCase{"EscAfterAWaitCalledOff", {VK_RETURN, VK_ESCAPE, VK_ESCAPE}},
                      // From the Exit row's second slot the column is kept
                      // down through the options: the pads' second is OK.
                      TCloseCase{"EnterOnOk", {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                               VK_RETURN}},
                      TCloseCase{"SpaceOnOk", {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                               VK_LEFT, VK_RIGHT, VK_RIGHT, VK_SPACE}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The selection goes over slots, options and pads and stops at the edges.
TEST_F(SettingsWindowTest, ArrowsWalkTheWholeWindow)
{
    EXPECT_EQ(Window->SelectedControl(), Window->Slot(kNewGame1));
    EXPECT_TRUE(Window->Slot(kNewGame1)->Selected());
    const struct {
        int Key;
        TControl* Selected;
    } walk[] = {
        {VK_UP, Window->Slot(kNewGame1)},
        {VK_LEFT, Window->Slot(kNewGame1)},
        {VK_RIGHT, Window->Slot({gcNewGame, 1})},
        {VK_RIGHT, Window->Slot(kNewGame1, bkButtons)},
        {VK_RIGHT, Window->Slot({gcNewGame, 1}, bkButtons)},
        {VK_RIGHT, Window->Slot({gcNewGame, 1}, bkButtons)},
        {VK_DOWN, Window->Slot(kPause2, bkButtons)},
        {VK_LEFT, Window->Slot({gcPause, 0}, bkButtons)},
        {VK_LEFT, Window->Slot(kPause2)},
        {VK_LEFT, Window->Slot({gcPause, 0})},
    };
    for (const auto& step : walk) {
        Do(Press(step.Key));
        EXPECT_EQ(Window->SelectedControl(), step.Selected) << step.Key;
    }
    Keys({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown});
    EXPECT_EQ(Window->SelectedControl(), Window->Slot({gcSound, 0}));
    Do(Press(kDown));
    EXPECT_EQ(Window->SelectedControl(), Window->NuvToggleSound);
    EXPECT_TRUE(Window->NuvToggleSound->Selected());
    Do(Press(kDown));
    EXPECT_EQ(Window->SelectedControl(), Window->NuvTogglePause);
    EXPECT_FALSE(Window->NuvToggleSound->Selected());
    Do(Press(kDown));
    EXPECT_EQ(Window->SelectedControl(), Window->NuvImageButtonDefaults);
    EXPECT_EQ(Window->NuvImageButtonDefaults->ButtonState(), bskActive);
    Keys({VK_RIGHT, VK_RIGHT, kDown});
    EXPECT_EQ(Window->SelectedControl(), Window->NuvImageButtonOk);
    EXPECT_EQ(Window->NuvImageButtonDefaults->ButtonState(), bskNone);
    Do(Press(VK_RETURN));
    EXPECT_FALSE(Window->Visible());

    // Shown again, it starts at the first slot.
    Window->Show();
    App->ProcessMessages();
    EXPECT_EQ(Window->SelectedControl(), Window->Slot(kNewGame1));
    EXPECT_TRUE(Window->Slot(kNewGame1)->Selected());
    EXPECT_FALSE(Window->Slot({gcPause, 0})->Selected());
}

// As the main window shows it: modal, closed by a key, read afterwards.
TEST_F(SettingsWindowTest, ShownModalItEndsOnEscWithTheEditsKept)
{
    Window->Hide();
    std::vector<int> keys = {VK_DOWN, VK_RETURN, 'P', VK_ESCAPE};
    auto* player = new TTimer(App.get());
    player->SetInterval(50);
    player->SetOnTimer([&](TObject*) {
        if (App->ModalForm() == Window && !keys.empty()) {
            Backend->Key(keys.front());
            keys.erase(keys.begin());
        }
    });
    Window->ShowModal();
    player->SetEnabled(false);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Window->Settings().Keys.Input({gcPause, 0}), 'P');
    EXPECT_EQ(Window->Settings().Keys.Input({gcPause, 1}), 0);
}

// ---- The skin -------------------------------------------------------------

// Every part lies inside the window's outline, where it can be seen and clicked.
TEST_F(SettingsWindowTest, EveryPartLiesInsideTheOutline)
{
    TWinControl* panel = Window->NuvImagePanelSettings;
    ASSERT_GT(panel->ControlCount(), 40);
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* part = panel->Controls(i);
        for (TPoint corner : {Point(0, 0), Point(part->Width() - 1, 0), Point(0, part->Height() - 1),
                              Point(part->Width() - 1, part->Height() - 1)}) {
            TPoint p = At(part, corner.X, corner.Y);
            EXPECT_EQ(Backend->WindowAt(p), Window->NativeWindow())
                << part->Name() << " at " << corner.X << "," << corner.Y;
        }
    }
    // The window's corners are cut away.
    for (TPoint corner : {Point(0, 0), Point(559, 0), Point(0, 479), Point(559, 479)}) {
        TPoint p = At(panel, corner.X, corner.Y);
        EXPECT_NE(Backend->WindowAt(p), Window->NativeWindow()) << corner.X << "," << corner.Y;
    }
}

TEST_F(SettingsWindowTest, DraggingTheSkinMovesTheWindowAndASlotDoesNot)
{
    auto drag = [this](TPoint from) {
        Backend->MouseDown(from.X, from.Y);
        App->ProcessMessages();
        Backend->MouseMove(from.X + 30, from.Y + 20);
        App->ProcessMessages();
        Backend->MouseUp(from.X + 30, from.Y + 20);
        App->ProcessMessages();
    };
    const TPoint start = Point(Window->Left(), Window->Top());
    drag(At(Window->NuvImagePanelSettings, 40, 200));
    EXPECT_EQ(Point(Window->Left(), Window->Top()), Point(start.X + 30, start.Y + 20));
    drag(At(Window->Slot(kDrop1), 10, 10));
    EXPECT_EQ(Point(Window->Left(), Window->Top()), Point(start.X + 30, start.Y + 20));
}

// A waiting slot looks unlike an idle one, and looks as before once the
// wait is called off: it draws over the skin, never leaving a trace.
TEST_F(SettingsWindowTest, AWaitingSlotLooksDifferentAndLeavesNoTrace)
{
    TNuvKeySlot* slot = Window->Slot(kDrop1);
    auto pixels = [&] {
        std::vector<TPixel> seen;
        TPoint o = slot->WindowOrigin();
        const TPixelBuffer& buffer = Window->BackBuffer()->Buffer;
        for (int y = 0; y < slot->Height(); ++y)
            for (int x = 0; x < slot->Width(); ++x)
                seen.push_back(buffer.Row(o.Y + y)[o.X + x]);
        return seen;
    };
    const std::vector<TPixel> idle = pixels();
    Do(ClickOn(kDrop1));
    const std::vector<TPixel> waiting = pixels();
    size_t differing = 0;
    for (size_t i = 0; i < idle.size(); ++i)
        differing += idle[i] != waiting[i];
    EXPECT_GT(differing, idle.size() / 2);
    Do(Press(VK_ESCAPE));
    // Selected now, as the click left it; unselected, it is the idle look again.
    Do(Press(VK_UP));
    EXPECT_TRUE(pixels() == idle);
}

// ---- The controller's column ----------------------------------------------

// A button slot waits for a controller button, the stick's and the D-pad's
// directions among them; a button bound elsewhere moves here, as keys do;
// keys other than Esc, Backspace and Delete leave the wait alone. Not
// waiting, A closes the window.
TEST_F(SettingsWindowTest, AButtonSlotTakesTheNextControllerButton)
{
    const auto controller = [&](int input, int value) {
        TBackendEvent e;
        e.Kind = beController;
        e.Key = input;
        e.Value = value;
        Window->FormController(Window, e);
        App->ProcessMessages();
    };
    TNuvKeySlot* drop1 = Window->Slot(kDrop1, bkButtons);
    ClickAt(drop1);
    EXPECT_EQ(Window->WaitingSlot(), kDrop1);
    EXPECT_EQ(Window->WaitingFor(), bkButtons);
    Keys({'Q', VK_RETURN});
    EXPECT_TRUE(drop1->Waiting()) << "a key is no button";
    controller(ciA, 1);
    controller(ciA, 0);
    EXPECT_FALSE(Window->WaitingSlot());
    EXPECT_EQ(Window->Settings().Buttons.Input(kDrop1), cbA);
    EXPECT_EQ(Window->Settings().Buttons.Input({gcTurnRight, 0}), 0);
    EXPECT_EQ(Window->Slot({gcTurnRight, 0}, bkButtons)->LostKey(), cbA);
    EXPECT_EQ(Window->Settings().Keys, TBindings()) << "the keys are not touched";
    EXPECT_TRUE(Window->Visible());

    // From the keyboard: Enter on the row's third column, then the stick.
    Keys({VK_ESCAPE});
    EXPECT_FALSE(Window->Visible());
    Window->Show();
    App->ProcessMessages();
    Keys({VK_RIGHT, VK_RIGHT, VK_RETURN});
    EXPECT_EQ(Window->WaitingSlot(), kNewGame1);
    EXPECT_EQ(Window->WaitingFor(), bkButtons);
    controller(ciStickX, -12000);  // not far enough
    EXPECT_TRUE(Window->WaitingSlot());
    controller(ciStickX, -30000);
    EXPECT_EQ(Window->Settings().Buttons.Input(kNewGame1), cbStickLeft);
    EXPECT_EQ(Window->Settings().Buttons.CommandOf(cbBack), std::nullopt);
    controller(ciStickX, 0);

    Keys({VK_RETURN, VK_ESCAPE});  // a wait called off
    EXPECT_EQ(Window->Settings().Buttons.Input(kNewGame1), cbStickLeft);
    ClickAt(Window->NuvImageButtonDefaults);
    EXPECT_EQ(Window->Settings().Buttons, TBindings(bkButtons));
    controller(ciA, 1);
    EXPECT_FALSE(Window->Visible());
}

}  // namespace
}  // namespace nuv::testing
