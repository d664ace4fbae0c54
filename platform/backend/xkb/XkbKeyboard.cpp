/*
 * Turns key codes into virtual keys and UTF-8 text through the xkbcommon function table, loading
 * the library lazily the first time Context() is asked for. A keymap and its state come in through
 * SetKeymap or SetKeymapText, and UpdateMask keeps the state current. Press looks up the key's
 * keysym, passes it through the compose state and falls back to the key's plain text. The compose
 * table is built at most once, on the first dead key or Multi key. The destructor releases
 * anything only once a context exists, since the library is loaded only then.
 */
#include "platform/backend/xkb/XkbKeyboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/backend/KeySyms.h"
#include "platform/backend/xkb/XkbLibrary.h"

namespace nuv {
namespace {

// Only these keysyms trigger loading the compose table; once it exists, every pressed key is fed
// to it.
bool StartsCompose(uint32_t keysym)
{
    return keysym == XKB_KEY_Multi_key || (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay);
}

// The locale compose tables are named by, as the C library picks it.
const char* Locale()
{
    // LC_ALL is checked first so that it overrides the other two; an empty value counts as unset.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

std::string Utf8(const char* text, int n, size_t size)
{
    // A count of zero or less, or one of size or more, gives an empty string; for example, n = 3
    // with size 64 keeps 3 bytes, while n = 64 keeps none.
    return std::string(text, n > 0 && n < static_cast<int>(size) ? static_cast<size_t>(n) : 0);
}

}  // namespace

TXkbKeyboard::~TXkbKeyboard()
{
    // Everything here was made from the context, which loaded the library.
    if (!FContext)
        return;
    // Compose state goes before its table and key state before its keymap, with the context
    // released last.
    Xkb().compose_state_unref(FCompose);
    Xkb().compose_table_unref(FComposeTable);
    Xkb().state_unref(FState);
    Xkb().keymap_unref(FKeymap);
    Xkb().context_unref(FContext);
}

xkb_context* TXkbKeyboard::Context()
{
    // FLoadFailed stops later calls from retrying a failed load, so the message is printed only
    // once.
    if (!FContext && !FLoadFailed) {
        if (std::string reason; !LoadXkb(reason)) {
            FLoadFailed = true;
            std::fprintf(stderr, "NUVBRK: keys cannot be read: %s\n", reason.c_str());
            return nullptr;
        }
        // If context_new returns null, FLoadFailed stays false, so a later call tries again.
        FContext = Xkb().context_new(XKB_CONTEXT_NO_FLAGS);
        // A keymap that does not compile is said in one line of ours, not
        // in xkbcommon's lines about where in its text.
        if (FContext)
            Xkb().context_set_log_level(FContext, XKB_LOG_LEVEL_CRITICAL);
    }
    return FContext;
}

void TXkbKeyboard::SetKeymap(xkb_keymap* keymap, xkb_state* state)
{
    // Both were made with Context(), which loaded the library.
    if (!Context())
        return;
    // Ownership is taken in every case: when either is null, both given objects are released and
    // the current keymap and state stay.
    if (!keymap || !state) {
        Xkb().state_unref(state);
        Xkb().keymap_unref(keymap);
        return;
    }
    // The previous pair is released only once a complete new pair is at hand.
    Xkb().state_unref(FState);
    Xkb().keymap_unref(FKeymap);
    FKeymap = keymap;
    FState = state;
}

bool TXkbKeyboard::SetKeymapText(const char* text, size_t length)
{
    // xkbcommon reads up to the length given, and a NUL there ends it early.
    while (length > 0 && text[length - 1] == '\0')
        --length;
    if (!Context() || length == 0)
        return false;
    xkb_keymap* keymap =
        Xkb().keymap_new_from_buffer(FContext, text, length, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    // If state_new returns null, SetKeymap releases the new keymap and the previous one stays
    // installed.
    SetKeymap(keymap, Xkb().state_new(keymap));
    return true;
}

void TXkbKeyboard::UpdateMask(uint32_t depressedMods, uint32_t latchedMods, uint32_t lockedMods,
                              uint32_t depressedLayout, uint32_t latchedLayout, uint32_t lockedLayout)
{
    if (FState)
        Xkb().state_update_mask(FState, depressedMods, latchedMods, lockedMods, depressedLayout, latchedLayout,
                              lockedLayout);
}

TXkbKeyboard::TKey TXkbKeyboard::Press(uint32_t keycode)
{
    TKey key;
    if (!FState)
        return key;
    // The single keysym the key gives under the modifiers and layout that UpdateMask last set.
    const uint32_t keysym = Xkb().state_key_get_one_sym(FState, keycode);
    key.VirtualKey = VirtualKeyOfKeysym(keysym);
    // Compose runs before the control-character filter, so a key is still fed to the compose state
    // even when its text is dropped.
    key.Text = Compose(keysym, keycode);
    // Control characters are keys, not text.
    if (key.Text.size() == 1 && (static_cast<unsigned char>(key.Text[0]) < 0x20 || key.Text[0] == 0x7F))
        key.Text.clear();
    return key;
}

TXkbKeyboard::TKey TXkbKeyboard::Release(uint32_t keycode)
{
    TKey key;
    // Releases are not fed to the compose state, so they neither advance nor cancel a sequence.
    if (FState)
        key.VirtualKey = VirtualKeyOfKeysym(Xkb().state_key_get_one_sym(FState, keycode));
    return key;
}

// Without a keymap, no key repeats.
bool TXkbKeyboard::Repeats(uint32_t keycode) const { return FKeymap && Xkb().keymap_key_repeats(FKeymap, keycode); }

unsigned TXkbKeyboard::ShiftState() const
{
    if (!FState)
        return 0;
    auto active = [this](const char* name) {
        // Effective modifiers combine depressed, latched and locked ones; a negative return (an
        // error) counts as inactive.
        return Xkb().state_mod_name_is_active(FState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    return (active(XKB_MOD_NAME_SHIFT) ? kShift : 0u) | (active(XKB_MOD_NAME_CTRL) ? kCtrl : 0u) |
           (active(XKB_MOD_NAME_ALT) ? kAlt : 0u);
}

std::string TXkbKeyboard::Typed(uint32_t keycode) const
{
    char text[64];
    // FState is not checked here; Compose, the only caller, is reached from Press only after Press
    // has checked it.
    return Utf8(text, Xkb().state_key_get_utf8(FState, keycode, text, sizeof text), sizeof text);
}

std::string TXkbKeyboard::Compose(uint32_t keysym, uint32_t keycode)
{
    // FComposeTried ensures a single attempt; if the table cannot be built, FCompose stays null
    // and every key types its plain text.
    if (!FCompose && StartsCompose(keysym) && !FComposeTried && Context()) {
        FComposeTried = true;
        FComposeTable = Xkb().compose_table_new_from_locale(FContext, Locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        FCompose = FComposeTable ? Xkb().compose_state_new(FComposeTable, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
    }
    // A keysym the compose state does not accept leaves the sequence as it is and types plainly.
    if (!FCompose || Xkb().compose_state_feed(FCompose, keysym) != XKB_COMPOSE_FEED_ACCEPTED)
        return Typed(keycode);
    switch (Xkb().compose_state_get_status(FCompose)) {
    // Mid-sequence, for example after a dead key, nothing is typed yet.
    case XKB_COMPOSE_COMPOSING:
        return {};
    case XKB_COMPOSE_COMPOSED: {
        char text[64];
        const int n = Xkb().compose_state_get_utf8(FCompose, text, sizeof text);
        // The state is reset after its text is read, so the next sequence starts fresh.
        Xkb().compose_state_reset(FCompose);
        return Utf8(text, n, sizeof text);
    }
    case XKB_COMPOSE_CANCELLED:
        // A wrong key ends the sequence, types nothing and clears the state for the next one.
        Xkb().compose_state_reset(FCompose);
        return {};
    case XKB_COMPOSE_NOTHING:
    default:
        return Typed(keycode);
    }
}

}  // namespace nuv
