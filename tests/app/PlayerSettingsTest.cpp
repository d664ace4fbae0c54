// The binding tables and the player's settings in the store.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ControllerButtons.h"
#include "app/PlayerSettings.h"
#include "platform/rtl/KeyNames.h"
#include "platform/rtl/VirtualKeys.h"
#include "platform/system/Registry.h"
#include "support/ScratchDir.h"
#include "support/Unprivileged.h"

namespace nuv {
namespace {

// The main window's keys as they have always been, plus M for the sound.
TEST(KeyBindings, TheDefaultsAreTheGamesOwnTable)
{
    const struct {
        int Key;
        std::optional<TGameCommand> Command;
    } table[] = {
        {VK_RETURN, gcDrop},         {VK_SPACE, gcDrop},          {VK_ESCAPE, gcExit},
        {VK_LEFT, gcMoveLeft},       {VK_NUMPAD4, gcMoveLeft},    {VK_UP, gcTurnLeft},
        {VK_NUMPAD8, gcTurnLeft},    {VK_RIGHT, gcMoveRight},     {VK_NUMPAD6, gcMoveRight},
        {VK_DOWN, gcTurnRight},      {VK_NUMPAD2, gcTurnRight},   {VK_F5, gcNewGame},
        {VK_F6, gcPause},            {VK_F7, gcContinue},         {'M', gcSound},
        {'A', std::nullopt},         {VK_NUMPAD5, std::nullopt},  {VK_F10, std::nullopt},
        {VK_SHIFT, std::nullopt},    {VK_APPS, std::nullopt},
    };
    TBindings keys;
    for (const auto& row : table)
        EXPECT_EQ(keys.CommandOf(row.Key), row.Command) << KeyName(row.Key);
}

TEST(KeyBindings, BindMovesClearsAndResets)
{
    struct TStep {
        const char* What;
        TBindingSlot Slot;
        int Key;  // 0: clear the slot
        std::optional<TBindingSlot> Left;
    };
    const TStep steps[] = {
        {"a free key", {gcDrop, 1}, 'D', std::nullopt},
        {"a key bound elsewhere moves", {gcMoveLeft, 1}, VK_UP, TBindingSlot{gcTurnLeft, 0}},
        {"the same key again changes nothing", {gcMoveLeft, 1}, VK_UP, std::nullopt},
        {"a key moves between its own command's slots", {gcMoveLeft, 0}, VK_UP, TBindingSlot{gcMoveLeft, 1}},
        {"Shift cannot be bound", {gcPause, 0}, VK_SHIFT, std::nullopt},
        {"nor the Menu key", {gcPause, 0}, VK_APPS, std::nullopt},
        {"a slot is cleared", {gcExit, 0}, 0, std::nullopt},
    };
    TBindings keys;
    for (const TStep& step : steps) {
        if (step.Key)
            EXPECT_EQ(keys.Bind(step.Slot, step.Key), step.Left) << step.What;
        else
            keys.Clear(step.Slot);
    }
    EXPECT_EQ(keys.CommandOf('D'), gcDrop);
    EXPECT_EQ(keys.Input({gcMoveLeft, 0}), VK_UP);
    EXPECT_EQ(keys.Input({gcMoveLeft, 1}), 0);
    EXPECT_EQ(keys.Input({gcTurnLeft, 0}), 0);
    EXPECT_EQ(keys.Input({gcTurnLeft, 1}), VK_NUMPAD8);
    EXPECT_EQ(keys.Input({gcPause, 0}), VK_F6);
    EXPECT_FALSE(keys.CommandOf(VK_ESCAPE));
    EXPECT_FALSE(keys.CommandOf(VK_LEFT));
    keys.ResetDefaults();
    EXPECT_EQ(keys, TBindings());
}

TEST(KeyNames, StoredNamesRoundTripInAnyCase)
{
    const struct {
        int Key;
        const char* Name;
        const char* Display;
    } table[] = {
        {VK_LEFT, "Left", "Left"},   {VK_NUMPAD4, "KP_4", "Num 4"}, {VK_F5, "F5", "F5"},
        {VK_F12, "F12", "F12"},      {VK_RETURN, "Return", "Enter"}, {VK_SPACE, "space", "Space"},
        {VK_ESCAPE, "Escape", "Esc"}, {'M', "M", "M"},               {'7', "7", "7"},
        {VK_PRIOR, "Prior", "Page Up"}, {VK_ADD, "KP_Add", "Num +"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(KeyName(row.Key), row.Name);
        EXPECT_EQ(KeyDisplayName(row.Key), row.Display);
        EXPECT_EQ(KeyFromName(row.Name), row.Key) << row.Name;
        std::string lower = row.Name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(KeyFromName(lower), row.Key) << lower;
    }
    for (const char* unknown : {"", "F13", "KP_10", "Lefty", "é", "Left KP_4"})
        EXPECT_FALSE(KeyFromName(unknown)) << unknown;
}

// What the store holds under the settings key, written raw.
struct TRawValue {
    const char* Name;
    DWORD Type;
    std::string Data;  // text without its terminator, or the bytes
};

class PlayerSettingsTest : public ::testing::Test {
protected:
    void Store(const std::vector<TRawValue>& values)
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
        for (const TRawValue& v : values) {
            std::string bytes = v.Data;
            if (v.Type == REG_SZ)
                bytes.push_back('\0');
            ASSERT_EQ(RegSetValueExA(reg.CurrentKey(), v.Name, 0, v.Type,
                                     reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
                      ERROR_SUCCESS);
        }
    }
    TPlayerSettings Load()
    {
        Reports.clear();
        return LoadPlayerSettings([this](const std::string& line) { Reports.push_back(line); });
    }

    testing::TScratchHive Hive;
    std::vector<std::string> Reports;
};

TEST_F(PlayerSettingsTest, NothingStoredGivesTheDefaultsSilently)
{
    EXPECT_EQ(Load(), TPlayerSettings());
    EXPECT_TRUE(Reports.empty());
}

// Only what changed is written: a key that moves changes both commands.
TEST_F(PlayerSettingsTest, WhatIsSavedComesBackAndOnlyItIsWritten)
{
    TPlayerSettings changed;
    changed.Keys.Bind({gcMoveLeft, 0}, 'A');
    changed.Keys.Bind({gcDrop, 1}, VK_NUMPAD5);
    changed.Keys.Clear({gcExit, 0});
    changed.Buttons.Bind({gcDrop, 0}, cbA);
    changed.SoundOn = false;
    changed.PauseOnFocusLoss = true;
    ASSERT_TRUE(SavePlayerSettings(TPlayerSettings(), changed));
    THive::Release();  // as a program started afterwards finds it
    const TPlayerSettings loaded = Load();
    EXPECT_EQ(loaded.Keys, changed.Keys);
    EXPECT_EQ(loaded.SoundOn, changed.SoundOn);
    EXPECT_EQ(loaded.PauseOnFocusLoss, changed.PauseOnFocusLoss);
    // A's old command keeps its other button, first now.
    for (int b = cbA; b < kControllerButtonCount; ++b)
        EXPECT_EQ(loaded.Buttons.CommandOf(b), changed.Buttons.CommandOf(b)) << ButtonName(b);
    EXPECT_TRUE(Reports.empty());

    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
    EXPECT_EQ(reg.ReadString("MoveLeft"), "A KP_4");
    EXPECT_EQ(reg.ReadString("Drop"), "Return KP_5");
    EXPECT_EQ(reg.ReadString("Exit"), "");
    EXPECT_EQ(reg.ReadInteger("SoundOn"), 0);
    EXPECT_FALSE(reg.ValueExists("Pause"));
    EXPECT_FALSE(reg.ValueExists("TurnLeft"));
    ASSERT_TRUE(reg.OpenKey(kControllerSubkey, false));
    EXPECT_EQ(reg.ReadString("Drop"), "a y");
    EXPECT_EQ(reg.ReadString("TurnRight"), "dpdown");
    EXPECT_FALSE(reg.ValueExists("MoveLeft"));
}

// Two copies of the game on one store, each with the settings it read at
// its start: the one sounds off, then the other changes a key. Both
// changes are kept, as each copy writes only its own.
TEST_F(PlayerSettingsTest, TwoCopiesChangingDifferentSettingsBothKeepTheirChange)
{
    const TPlayerSettings atStart = Load();
    THive::Release();  // the store is not shared across the fork
    std::fflush(nullptr);
    const pid_t other = ::fork();
    if (other == 0) {
        TPlayerSettings mine = LoadPlayerSettings([](const std::string&) {});
        TPlayerSettings silent = mine;
        silent.SoundOn = false;
        const bool saved = SavePlayerSettings(mine, silent);
        THive::Release();
        ::_exit(saved ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TPlayerSettings keyed = atStart;
    keyed.Keys.Bind({gcDrop, 0}, 'D');
    ASSERT_TRUE(SavePlayerSettings(atStart, keyed));
    THive::Release();
    const TPlayerSettings now = Load();
    EXPECT_FALSE(now.SoundOn) << "the other copy's change was lost";
    EXPECT_EQ(now.Keys.CommandOf('D'), gcDrop);
}

// The controller's buttons are read by SDL's names in any case; a value
// that cannot be used is said and its default buttons used.
TEST_F(PlayerSettingsTest, ControllerButtonsAreReadByNameInAnyCase)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(std::string(kSettingsKey) + "\\" + kControllerSubkey, true));
    reg.WriteString("MoveLeft", "LeftX- DPUP");
    reg.WriteString("Drop", "a sideways");
    reg.WriteString("NewGame", "start");
    reg.CloseKey();
    const TPlayerSettings loaded = Load();
    EXPECT_EQ(loaded.Buttons.CommandOf(cbStickLeft), gcMoveLeft);
    EXPECT_EQ(loaded.Buttons.CommandOf(cbUp), gcMoveLeft);
    EXPECT_EQ(loaded.Buttons.CommandOf(cbLeft), std::nullopt) << "a stored value replaces the defaults";
    EXPECT_EQ(loaded.Buttons.CommandOf(cbStart), gcNewGame);
    EXPECT_EQ(loaded.Buttons.CommandOf(cbX), gcDrop) << "the default of a value that cannot be used";
    EXPECT_EQ(loaded.Buttons.Input({gcPauseOrContinue, 0}), 0) << "Start is the player's New game now";
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find("Controller\\Drop \"a sideways\" cannot be used: \"sideways\" is no controller button's name"),
              std::string::npos)
        << Reports[0];
}

// Each bad value costs one line and falls back to its own default; the
// values beside it are still read.
struct TBadCase {
    const char* What;
    TRawValue Bad;
    const char* Said;  // a part of the line
    std::optional<TBindingSlot> DefaultHere;  // where the default is checked
    int DefaultKey;
};

class PlayerSettingsBadTest : public PlayerSettingsTest, public ::testing::WithParamInterface<TBadCase> {};

TEST_P(PlayerSettingsBadTest, IsSaidOnceAndItsDefaultUsed)
{
    const TBadCase& c = GetParam();
    Store({{"Pause", REG_SZ, "P"}, {"PauseOnFocusLoss", REG_DWORD, std::string("\1\0\0\0", 4)}, c.Bad});
    TPlayerSettings loaded = Load();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find(c.Said), std::string::npos) << Reports[0];
    EXPECT_NE(Reports[0].find(c.Bad.Name), std::string::npos) << Reports[0];
    if (c.DefaultHere) {
        EXPECT_EQ(loaded.Keys.Input(*c.DefaultHere), c.DefaultKey);
    }
    EXPECT_EQ(loaded.Keys.Input({gcPause, 0}), 'P');
    EXPECT_TRUE(loaded.PauseOnFocusLoss);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PlayerSettingsBadTest,
    ::testing::Values(
        TBadCase{"UnknownName", {"MoveLeft", REG_SZ, "Left Sideways"}, "no key's name", TBindingSlot{gcMoveLeft, 1},
                 VK_NUMPAD4},
        TBadCase{"Garbage", {"Drop", REG_SZ, "\x01\xff\xfe"}, "no key's name", TBindingSlot{gcDrop, 0}, VK_RETURN},
        TBadCase{"WrongType", {"TurnLeft", REG_DWORD, std::string("\x26\0\0\0", 4)}, "not text",
                 TBindingSlot{gcTurnLeft, 0}, VK_UP},
        TBadCase{"TooLong", {"Drop", REG_SZ, std::string(300, 'x')}, "too long", TBindingSlot{gcDrop, 1}, VK_SPACE},
        TBadCase{"ThreeKeys", {"NewGame", REG_SZ, "F1 F2 F3"}, "more than 2", TBindingSlot{gcNewGame, 0}, VK_F5},
        TBadCase{"Modifier", {"Exit", REG_SZ, "Shift_L"}, "no key's name", TBindingSlot{gcExit, 0}, VK_ESCAPE},
        TBadCase{"TakenElsewhere", {"Sound", REG_SZ, "P"}, "another command's key", TBindingSlot{gcSound, 0}, 'M'},
        TBadCase{"OptionNotANumber", {"SoundOn", REG_SZ, "off"}, "not a number", std::nullopt, 0},
        TBadCase{"OptionOutOfRange", {"SoundOn", REG_DWORD, std::string("\7\0\0\0", 4)}, "neither 0 nor 1",
                 std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.What); });

// A value is quoted on standard error with every byte that could act on the
// terminal, or is no UTF-8, written as \xNN; well-formed characters stay.
TEST_F(PlayerSettingsTest, AValueIsSaidWithItsControlAndNonUtf8BytesEscaped)
{
    const struct {
        const char* What;
        const char* Stored;
        const char* Said;
    } table[] = {
        {"letters of other scripts stay", "caf\xc3\xa9\xf0\x9f\x8e\xae", "\"caf\xc3\xa9\xf0\x9f\x8e\xae\""},
        {"C0 controls, quote and backslash", "\x1b[2J\"\\", "\"\\x1b[2J\\x22\\x5c\""},
        {"bytes of no character", "\xff\xfe", "\"\\xff\\xfe\""},
        {"a C1 control", "\xc2\x9b" "2J", "\"\\xc2\\x9b2J\""},
        {"an overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
        {"a surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
        {"a character cut short", "a\xe2\x82", "\"a\\xe2\\x82\""},
        {"a lead byte before a letter", "\xe2" "A", "\"\\xe2A\""},
    };
    for (const auto& row : table) {
        Store({{"Drop", REG_SZ, row.Stored}});
        Load();
        ASSERT_EQ(Reports.size(), 1u) << row.What;
        EXPECT_NE(Reports[0].find(std::string("the setting Drop ") + row.Said + " cannot be used"), std::string::npos)
            << row.What << ": " << Reports[0];
    }
}

// A store whose file and folder may not be written (a shared or locked-down
// account) is read as it is, said once to keep no change, and refuses a
// save. The child that reads it owns the files; as root it becomes an
// unprivileged user, since root writes read-only files.
TEST_F(PlayerSettingsTest, AReadOnlyStoreIsUsedAndSaidOnce)
{
    TPlayerSettings chosen;
    chosen.Keys.Bind({gcMoveLeft, 0}, 'A');
    chosen.SoundOn = false;
    chosen.PauseOnFocusLoss = true;
    ASSERT_TRUE(SavePlayerSettings(TPlayerSettings(), chosen));
    THive::Release();
    const std::string& folder = Hive.Dir().Path();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(Hive.Path().c_str(), 65534, 65534), 0);
    }
    ::chmod(Hive.Path().c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    int result = testing::RunUnprivileged([&] {
        const bool read = Load() == chosen;
        const bool refused = !SavePlayerSettings(chosen, TPlayerSettings());
        const bool said = Reports.size() == 1 && Reports[0].find(Hive.Path()) != std::string::npos &&
                          Reports[0].find("changes will not be kept") != std::string::npos;
        std::fprintf(stderr, "read %d, save refused %d, said:\n", read, refused);
        for (const std::string& line : Reports)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return read && refused && said ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0) << "see the child's lines above";
}

// A default that falls back never takes a key the player gave to another
// command.
TEST_F(PlayerSettingsTest, AFallenBackDefaultLeavesAnotherCommandsKeyAlone)
{
    Store({{"Drop", REG_SZ, "Left"}, {"MoveLeft", REG_SZ, "nonsense"}});
    TPlayerSettings loaded = Load();
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(loaded.Keys.CommandOf(VK_LEFT), gcDrop);
    EXPECT_EQ(loaded.Keys.Input({gcMoveLeft, 0}), VK_NUMPAD4);
    EXPECT_EQ(loaded.Keys.Input({gcMoveLeft, 1}), 0);
}

}  // namespace
}  // namespace nuv
