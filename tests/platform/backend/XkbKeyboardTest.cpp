// The keyboard unit both desktops share, fed as a Wayland compositor feeds
// it: a keymap as text (with its trailing NUL), the modifiers as masks,
// keys by their xkbcommon codes.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/xkb/XkbKeyboard.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv::testing {
namespace {

// Linux input codes plus 8.
enum : uint32_t { kQ = 24, kY = 29, kE = 26, kA = 38, kApostrophe = 48, kEnter = 36, kLeftShift = 50 };

// A keymap's text, as a compositor sends it.
std::string KeymapText(const char* layout)
{
    // Any failure (no context, names that do not compile, no string) leaves the text empty, which
    // the callers take as a machine without XKB data.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    std::string text;
    if (char* s = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr) {
        // The length is one past strlen so the trailing NUL is part of the string and counted by
        // size(), as in a compositor's buffer.
        text.assign(s, std::strlen(s) + 1);
        std::free(s);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return text;
}

// The Shift modifier's bit in a keymap made from the names above.
uint32_t ShiftMask(const std::string& text)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The text is compiled again only to learn Shift's index; one shifted by it is the mask passed
    // to UpdateMask.
    const uint32_t mask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return mask;
}

// Every test here starts from a "us" keymap; without XKB data it is skipped instead of failing.
struct XkbKeyboardFixture : ::testing::Test {
    TXkbKeyboard keys;
    void SetUp() override
    {
        const std::string us = KeymapText("us");
        if (us.empty())
            GTEST_SKIP() << "no XKB data on this machine";
        ASSERT_TRUE(keys.SetKeymapText(us.data(), us.size()));
    }
};

TEST_F(XkbKeyboardFixture, KeysFromAKeymapGivenAsTextWithTheModifiersAsMasks)
{
    TXkbKeyboard::TKey a = keys.Press(kA);
    EXPECT_EQ(a.VirtualKey, 'A');
    EXPECT_EQ(a.Text, "a");
    EXPECT_EQ(keys.ShiftState(), 0u);
    // Shift arrives only as a mask, with no Shift key pressed, yet the letter's text turns
    // upper-case while its virtual key stays 'A'.
    keys.UpdateMask(ShiftMask(KeymapText("us")), 0, 0, 0, 0, 0);
    a = keys.Press(kA);
    EXPECT_EQ(a.VirtualKey, 'A');
    EXPECT_EQ(a.Text, "A");
    EXPECT_EQ(keys.ShiftState(), static_cast<unsigned>(kShift));
    // Enter is a key, not text.
    const TXkbKeyboard::TKey enter = keys.Press(kEnter);
    EXPECT_EQ(enter.VirtualKey, VK_RETURN);
    EXPECT_EQ(enter.Text, "");
    // A release reports the same virtual key as the press.
    EXPECT_EQ(keys.Release(kA).VirtualKey, 'A');
}

TEST_F(XkbKeyboardFixture, ANewKeymapIsTakenAndOneThatDoesNotCompileIsNot)
{
    EXPECT_EQ(keys.Press(kY).VirtualKey, 'Y');
    const std::string german = KeymapText("de");
    ASSERT_TRUE(keys.SetKeymapText(german.data(), german.size()));
    EXPECT_EQ(keys.Press(kY).VirtualKey, 'Z') << "German keyboards swap Y and Z";
    // A keymap cut off mid-way and an empty buffer are both refused, and the German keymap taken
    // just before stays in use.
    const std::string broken = "xkb_keymap { nonsense";
    EXPECT_FALSE(keys.SetKeymapText(broken.data(), broken.size()));
    EXPECT_FALSE(keys.SetKeymapText("", 0));
    EXPECT_EQ(keys.Press(kY).VirtualKey, 'Z') << "the keymap before stays";
}

TEST_F(XkbKeyboardFixture, HeldLettersRepeatAndModifiersDoNot)
{
    // Whether a key repeats comes from the keymap: a letter does, Left Shift does not.
    EXPECT_TRUE(keys.Repeats(kQ));
    EXPECT_FALSE(keys.Repeats(kLeftShift));
}

TEST(XkbKeyboard, DeadKeysComposeThroughTheLocalesTable)
{
    const std::string intl = KeymapText("us(intl)");
    if (intl.empty())
        GTEST_SKIP() << "no XKB data on this machine";
    // LC_ALL is set before the keyboard is made so the compose table is chosen for that locale,
    // and put back right after the composing press, before the checks.
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    TXkbKeyboard keys;
    ASSERT_TRUE(keys.SetKeymapText(intl.data(), intl.size()));
    // On this layout the apostrophe is dead: its press gives no text, and the next letter is
    // composed with it.
    EXPECT_EQ(keys.Press(kApostrophe).Text, "") << "a dead key types nothing yet";
    const TXkbKeyboard::TKey e = keys.Press(kE);
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(e.Text, "\xC3\xA9");  // é
    // The composed character ends the sequence, so the same key alone types itself.
    EXPECT_EQ(keys.Press(kE).Text, "e") << "and the next key is itself again";
}

TEST(XkbKeyboard, WithoutAKeymapNoKeyMeansAnything)
{
    // A keyboard never given a keymap answers every query with zero, empty text or false.
    TXkbKeyboard keys;
    EXPECT_FALSE(keys.HasKeymap());
    EXPECT_EQ(keys.Press(kA).VirtualKey, 0);
    EXPECT_EQ(keys.Press(kA).Text, "");
    EXPECT_FALSE(keys.Repeats(kA));
    EXPECT_EQ(keys.ShiftState(), 0u);
}

}  // namespace
}  // namespace nuv::testing
