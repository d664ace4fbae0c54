// The main window with the player's settings: every input through the
// table of commands, keys and controller buttons through the player's
// bindings, the sound switch, the skin's menu and pausing on focus loss.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/UnitMain.h"
#include "app/UnitSettings.h"
#include "platform/forms/MenuWindow.h"
#include "platform/rtl/VirtualKeys.h"
#include "support/FailingVfs.h"
#include "support/FormsFixture.h"
#include "support/ScratchDir.h"

namespace nuv::testing {
namespace {

// Every sound the window asks for, by its place in memory.
std::vector<LPCSTR> g_played;
BOOL RecordPlay(LPCSTR sound, UINT, size_t)
{
    g_played.push_back(sound);
    return TRUE;
}

class MainSettingsTest : public FormsTest {
protected:
    MainSettingsTest()
    {
        g_played.clear();
        TNuvSound::PlaySoundProc = RecordPlay;
        App->CreateForm(Main);
        Main->Show();
        App->ProcessMessages();
        Main->ListBoxFig->Items()->Clear();
        Main->ListBoxFig->Items()->Add("010111000");
    }
    ~MainSettingsTest() override
    {
        TNuvSound::PlaySoundProc = sndPlaySoundA;
        FSettings = nullptr;
    }
    void Press(int key, unsigned shift = 0)
    {
        Backend->Key(key, shift);
        App->ProcessMessages();
    }
    int FallingX() const { return Main->NuvBrikko->Falling().X(); }

    void Controller(int input, int value)
    {
        Backend->Controller(input, value);
        App->ProcessMessages();
    }

    TScratchHive Hive;  // before the window, which reads it when shown
    TFNUVBRK* Main = nullptr;
};

// The main window, telling which command each input runs instead of running it.
class TCommandsSeen : public TFNUVBRK {
public:
    using TFNUVBRK::TFNUVBRK;
    void RunCommand(TGameCommand Command, TObject*) override { Seen.push_back(Command); }
    std::vector<TGameCommand> Seen;
};

class CommandTableTest : public FormsTest {
protected:
    CommandTableTest()
    {
        App->CreateForm(Seen);
        Seen->Show();
        App->ProcessMessages();
    }
    // The command the action ran, or -1 for none or more than one.
    int RanBy(const std::function<void()>& action)
    {
        Seen->Seen.clear();
        action();
        App->ProcessMessages();
        return Seen->Seen.size() == 1 ? Seen->Seen[0] : -1;
    }
    TScratchHive Hive;
    TCommandsSeen* Seen = nullptr;
};

// Every input runs its command through the table: each skin's pad the
// command whose hint it shows, each menu line the one whose caption it
// shows, each default key and controller button its own, the focus loss
// the pause.
TEST_F(CommandTableTest, EveryInputRunsTheCommandTheTableGivesIt)
{
    int pads = 0;
    for (int i = 0; i < Seen->ComponentCount(); ++i)
        if (auto* pad = dynamic_cast<TNuvImageButton*>(Seen->Components(i))) {
            const TPoint p = At(pad, pad->Width() / 2, pad->Height() / 2);
            const int command = RanBy([&] { Backend->Click(p.X, p.Y); });
            ASSERT_GE(command, 0) << pad->Name();
            EXPECT_EQ(pad->Hint(), GameCommandInfo(TGameCommand(command)).Hint) << pad->Name();
            ++pads;
        }
    EXPECT_EQ(pads, 10);
    TMenuItem* items = Seen->PopupMenuSkin->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (TMenuItem* item = items->Items(i); !item->IsSeparator()) {
            const int command = RanBy([&] { item->Click(); });
            ASSERT_GE(command, 0) << item->Caption();
            EXPECT_EQ(item->Caption(), GameCommandInfo(TGameCommand(command)).Caption);
        }
    for (int c = 0; c < kBindableCommandCount; ++c)
        for (int i = 0; i < kBindingsPerCommand; ++i) {
            const TGameCommandInfo& info = GameCommandInfo(TGameCommand(c));
            if (int key = info.Keys[i]) {
                EXPECT_EQ(RanBy([&] { Backend->Key(key); }), c) << info.Name << " key " << i;
            }
            if (int button = info.Buttons[i]) {
                const bool stick = button == cbStickLeft || button == cbStickRight;
                const int input = stick ? ciStickX : button - cbA + ciA;
                const int pushed = button == cbStickLeft ? -30000 : button == cbStickRight ? 30000 : 1;
                EXPECT_EQ(RanBy([&] { Backend->Controller(input, pushed); }), c) << info.Name << " button " << i;
                Backend->Controller(input, 0);
            }
        }
    TPlayerSettings chosen = Seen->PlayerSettings();
    chosen.PauseOnFocusLoss = true;
    Seen->SetPlayerSettings(chosen);
    EXPECT_EQ(RanBy([&] { Seen->FormDeactivate(Seen); }), gcPause);
}

// The settings window's controller column: a button of the player's
// choosing runs its command in the game, and is stored.
TEST_F(MainSettingsTest, AControllerButtonOfThePlayersChoosingMovesTheFigure)
{
    TPlayerSettings chosen = Main->PlayerSettings();
    chosen.Buttons.Bind({gcMoveLeft, 0}, cbA);
    Main->SetPlayerSettings(chosen);
    Press(VK_F5);
    const int x = FallingX();
    Controller(ciA, 1);
    Controller(ciA, 0);
    EXPECT_EQ(FallingX(), x - 1);
    THive::Release();
    EXPECT_EQ(LoadPlayerSettings([](const std::string&) {}).Buttons.CommandOf(cbA), gcMoveLeft);
}

// The player comes back from the settings window to the game, paused, and
// continues it with Start.
TEST_F(MainSettingsTest, TheSettingsWindowPausesARunningGame)
{
    Press(VK_F5);
    bool pausedBehind = false;
    Script({[&] {
        pausedBehind = !Main->NuvBrikko->FallTimer().Enabled();
        Backend->Key(VK_ESCAPE);
    }});
    Main->RunCommand(gcSettings, Main);
    EXPECT_TRUE(pausedBehind);
    EXPECT_FALSE(Main->NuvBrikko->FallTimer().Enabled());
    EXPECT_FALSE(Main->NuvBrikko->Stopped());
    Controller(ciStart, 1);
    Controller(ciStart, 0);
    EXPECT_TRUE(Main->NuvBrikko->FallTimer().Enabled());
}

TEST_F(MainSettingsTest, KeysGoThroughThePlayersTableWhichIsStored)
{
    TPlayerSettings chosen = Main->PlayerSettings();
    chosen.Keys.Bind({gcMoveLeft, 0}, 'A');
    chosen.Keys.Bind({gcDrop, 0}, VK_LEFT);  // Left moves on to another command
    Main->SetPlayerSettings(chosen);
    Press(VK_F5);

    const struct {
        int Key;
        int Moved;  // columns, after the key
    } table[] = {{'A', -1}, {VK_NUMPAD4, -1}, {VK_RIGHT, 1}, {'M', 0}};
    for (const auto& row : table) {
        const int x = FallingX();
        Press(row.Key);
        EXPECT_EQ(FallingX(), x + row.Moved) << row.Key;
    }
    Press(VK_LEFT);
    EXPECT_EQ(Main->NuvBrikko->FallTimer().Interval(), 1u) << "Left drops now";

    THive::Release();
    EXPECT_EQ(LoadPlayerSettings([](const std::string& line) { ADD_FAILURE() << line; }), Main->PlayerSettings());
}

TEST_F(MainSettingsTest, SoundOffPlaysNothingUntilItIsOnAgain)
{
    Press('M');
    EXPECT_FALSE(Main->PlayerSettings().SoundOn);
    EXPECT_FALSE(LoadPlayerSettings([](const std::string&) {}).SoundOn) << "stored at once";
    Press(VK_F5);
    for (int i = 0; i < 3; ++i) {
        Press(VK_SPACE);
        Backend->Clock().Advance(100);
        App->ProcessMessages();
    }
    EXPECT_TRUE(g_played.empty());
    Press('M');
    Press(VK_SPACE);
    Backend->Clock().Advance(100);
    App->ProcessMessages();
    EXPECT_FALSE(g_played.empty());
}

// The menu from a right click on the skin: each line shows its key as the
// player has it, and a line runs the window's own handler.
TEST_F(MainSettingsTest, TheSkinsMenuShowsThePlayersKeysAndRunsTheWindowsHandlers)
{
    TPlayerSettings chosen = Main->PlayerSettings();
    chosen.Keys.Bind({gcNewGame, 0}, 'N');
    chosen.Keys.Clear({gcSound, 0});
    chosen.Keys.Bind({gcSound, 1}, VK_F9);
    Main->SetPlayerSettings(chosen);

    std::vector<std::string> shown;
    const TPoint skin = At(Main->NuvImagePanelBrk, 40, 250);
    Script({[&] {
                for (int i = 0; i < Main->PopupMenuSkin->Items()->Count(); ++i) {
                    TMenuItem* item = Main->PopupMenuSkin->Items()->Items(i);
                    if (!item->IsSeparator())
                        shown.push_back(item->Caption() + "=" + item->ShortCutText() +
                                        (item->Enabled() ? "" : " off") + (item->Checked() ? " on" : ""));
                }
                Backend->Key(VK_END);   // Exit
                Backend->Key(VK_UP);    // About
                Backend->Key(VK_UP);    // High score...
                Backend->Key(VK_UP);    // Keys and settings...
                Backend->Key(VK_UP);    // Sound
                Backend->Key(VK_RETURN);
            }});
    Backend->MouseDown(skin.X, skin.Y, bbRight);
    Backend->MouseUp(skin.X, skin.Y, bbRight);
    App->ProcessMessages();
    EXPECT_EQ(shown, (std::vector<std::string>{"New game=N", "Pause=F6 off", "Continue=F7 off", "Sound=F9 on",
                                               "Keys and settings\u2026=", "High score\u2026=", "About=",
                                               "Exit=Esc"}));
    EXPECT_FALSE(Main->PlayerSettings().SoundOn);

    // A right-button drag moves the window and opens nothing.
    const int left = Main->Left();
    Backend->MouseDown(skin.X, skin.Y, bbRight);
    App->ProcessMessages();
    Backend->MouseMove(skin.X + 30, skin.Y);
    App->ProcessMessages();
    Backend->MouseUp(skin.X + 30, skin.Y, bbRight);
    App->ProcessMessages();
    EXPECT_EQ(Main->Left(), left + 30);
    EXPECT_FALSE(Main->PopupMenuSkin->Window() && Main->PopupMenuSkin->Window()->Visible());
}

// From the menu to the settings window and back: what the player changed
// there is in force and stored when it closes.
TEST_F(MainSettingsTest, TheSettingsWindowFromTheMenuKeyAppliesAndStoresWhatChanged)
{
    Script({[&] {
                Backend->Key(VK_END);
                Backend->Key(VK_UP);
                Backend->Key(VK_UP);
                Backend->Key(VK_UP);  // Keys and settings...
                Backend->Key(VK_RETURN);
            },
            [&] {
                ASSERT_NE(FSettings, nullptr);
                TControl* slot = FSettings->Slot({gcPause, 1});
                const TPoint p = At(slot, slot->Width() / 2, slot->Height() / 2);
                Backend->MouseDown(p.X, p.Y);
                Backend->MouseUp(p.X, p.Y);
                Backend->Key('P');
                Backend->Key(VK_ESCAPE);
            }});
    Press(VK_APPS);
    EXPECT_EQ(Main->PlayerSettings().Keys.CommandOf('P'), gcPause);
    THive::Release();
    EXPECT_EQ(LoadPlayerSettings([](const std::string&) {}).Keys.CommandOf('P'), gcPause);
    Press(VK_F5);
    Press('P');
    EXPECT_FALSE(Main->NuvBrikko->FallTimer().Enabled());
}

TEST_F(MainSettingsTest, PausesOnFocusLossOnlyWhenThePlayerAskedFor)
{
    for (bool pause : {false, true}) {
        TPlayerSettings chosen = Main->PlayerSettings();
        chosen.PauseOnFocusLoss = pause;
        Main->SetPlayerSettings(chosen);
        Press(VK_F5);
        Main->WindowFocusChanged(false);
        EXPECT_EQ(Main->NuvBrikko->FallTimer().Enabled(), !pause) << pause;
        Main->WindowFocusChanged(true);
    }
}

// A store that refuses a write says so once for each thing it loses, and
// names it: the settings when they are saved, the best score when a game's
// end stores it.
TEST_F(MainSettingsTest, AFailedWriteNamesWhatIsLost)
{
    TFailingVfs disk;
    THive::Release();
    Main->NuvRegProvider->SetOpened(true);  // on a connection through the failing disk
    disk.FailWrites(SQLITE_FULL);
    ::testing::internal::CaptureStderr();
    TPlayerSettings chosen = Main->PlayerSettings();
    for (bool sound : {false, true}) {
        chosen.SoundOn = sound;
        Main->SetPlayerSettings(chosen);
        Main->NuvRegValueScores->SetValueType(vtInteger);  // as the game-over flow stores it
        Main->NuvRegValueScores->SetData(Variant(sound ? 9 : 8));
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    disk.FailWrites(SQLITE_OK);
    const std::string line = "NUVBRK: the score store " + Hive.Path() + " cannot be used: the disk is full; ";
    for (const char* lost : {"the settings will", "the best score will"}) {
        const size_t at = err.find(line + lost + " last only until the game ends\n");
        EXPECT_NE(at, std::string::npos) << lost << " in: " << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

}  // namespace
}  // namespace nuv::testing
