// Keys to virtual keys on real keymaps: the keymap is built from its names
// as the desktop names it (rules, model, layout), each key pressed by its
// evdev code in the state the row asks for, and the symbol the keymap gives
// it looked up in the key table.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <string>

#include "platform/backend/KeySyms.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv::testing {
namespace {

// Linux input codes; X key codes are 8 more.
enum : xkb_keycode_t {
    kEsc = 1, kQ = 16, kW = 17, kY = 21, kEnter = 28, kA = 30, kSemicolon = 39, kLeftShift = 42, kZ = 44,
    kSpace = 57, kF1 = 59, kF5 = 63, kNumLock = 69, kKp7 = 71, kKp8 = 72, kKp4 = 75, kKp6 = 77, kKp2 = 80,
    kKp0 = 82, kKpDot = 83, kF12 = 88, kKpEnter = 96, kLeft = 105, kPause = 119,
};

struct TKeymaps {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> Context{xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                       &xkb_context_unref};
    std::map<std::string, xkb_keymap*> Built;
    ~TKeymaps()
    {
        for (auto& [name, keymap] : Built)
            xkb_keymap_unref(keymap);
    }
    xkb_keymap* Get(const std::string& layout)
    {
        auto [it, added] = Built.emplace(layout, nullptr);
        if (added && Context) {
            const xkb_rule_names names{"evdev", "pc105", layout.c_str(), "", ""};
            it->second = xkb_keymap_new_from_names(Context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
        return it->second;
    }
};

struct TPress {
    const char* Layout;
    xkb_keycode_t Key;
    bool NumLock;
    bool Shift;
    int Expected;
};

constexpr TPress kPresses[] = {
    // The keypad follows Num Lock: it moves without it, types digits with it.
    {"us", kKp4, false, false, VK_LEFT},     {"us", kKp4, true, false, VK_NUMPAD4},
    {"us", kKp6, false, false, VK_RIGHT},    {"us", kKp6, true, false, VK_NUMPAD6},
    {"us", kKp8, false, false, VK_UP},       {"us", kKp8, true, false, VK_NUMPAD8},
    {"us", kKp2, false, false, VK_DOWN},     {"us", kKp2, true, false, VK_NUMPAD2},
    {"us", kKp7, false, false, VK_HOME},     {"us", kKp0, true, false, VK_NUMPAD0},
    {"us", kKpDot, false, false, VK_DELETE}, {"us", kKpDot, true, false, VK_DECIMAL},
    {"us", kKpEnter, false, false, VK_RETURN}, {"us", kKpEnter, true, false, VK_RETURN},
    // Shift with Num Lock on moves again, as on every desktop.
    {"us", kKp4, true, true, VK_LEFT},
    // Function keys and the game's other keys.
    {"us", kF1, false, false, VK_F1},        {"us", kF5, false, false, VK_F5},
    {"us", kF12, false, false, VK_F12},      {"us", kEsc, false, false, VK_ESCAPE},
    {"us", kSpace, false, false, VK_SPACE},  {"us", kEnter, false, false, VK_RETURN},
    {"us", kLeft, false, false, VK_LEFT},    {"us", kPause, false, false, VK_PAUSE},
    {"us", kLeftShift, false, false, VK_SHIFT},
    // Letters are the layout's: the same key is another letter elsewhere,
    // and Shift does not change which.
    {"us", kA, false, false, 'A'},           {"us", kA, false, true, 'A'},
    {"us", kZ, false, false, 'Z'},           {"us", kY, false, false, 'Y'},
    {"de", kY, false, false, 'Z'},           {"de", kZ, false, false, 'Y'},
    {"de", kZ, false, true, 'Y'},
    {"fr", kQ, false, false, 'A'},           {"fr", kA, false, false, 'Q'},
    {"fr", kW, false, false, 'Z'},           {"fr", kSemicolon, false, false, 'M'},
    {"fr", kKp4, true, false, VK_NUMPAD4},   {"de", kKp4, false, false, VK_LEFT},
};

TEST(KeySyms, KeysOnRealLayoutsGiveTheirVirtualKeys)
{
    TKeymaps keymaps;
    for (const TPress& p : kPresses) {
        xkb_keymap* keymap = keymaps.Get(p.Layout);
        if (!keymap)
            GTEST_SKIP() << "no keyboard descriptions to build the \"" << p.Layout << "\" layout from (xkb-data)";
        std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap), &xkb_state_unref);
        if (p.NumLock) {
            xkb_state_update_key(state.get(), kNumLock + 8, XKB_KEY_DOWN);
            xkb_state_update_key(state.get(), kNumLock + 8, XKB_KEY_UP);
        }
        if (p.Shift)
            xkb_state_update_key(state.get(), kLeftShift + 8, XKB_KEY_DOWN);
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), p.Key + 8);
        char name[64];
        xkb_keysym_get_name(sym, name, sizeof name);
        EXPECT_EQ(VirtualKeyOfKeysym(sym), p.Expected)
            << p.Layout << " key " << p.Key << (p.NumLock ? " with Num Lock" : "") << (p.Shift ? " with Shift" : "")
            << ": " << name;
    }
}

TEST(KeySyms, SymbolsWithoutAKeyAreNone)
{
    // Dead keys, the Compose key and letters outside A-Z type text only.
    for (uint32_t sym : {XKB_KEY_dead_acute, XKB_KEY_Multi_key, XKB_KEY_adiaeresis, XKB_KEY_eacute, XKB_KEY_NoSymbol})
        EXPECT_EQ(VirtualKeyOfKeysym(sym), 0) << sym;
}

}  // namespace
}  // namespace nuv::testing
