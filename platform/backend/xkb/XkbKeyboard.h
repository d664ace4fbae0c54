#pragma once
// TXkbKeyboard: keys to virtual keys and typed text through xkbcommon,
// whichever desktop the keymap comes from: read from the X server, handed
// over as text by a Wayland compositor, or built from names. It keeps the
// keymap and its state; the desktop keeps the state current (X reports
// the modifiers as they change, Wayland sends them before the keys they
// concern). Compose sequences (dead keys, the Compose key) load the
// locale's compose table on their first use: loading it costs time and
// memory that most players never need.
#include <cstdint>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace nuv {

class TXkbKeyboard {
public:
    TXkbKeyboard() = default;
    ~TXkbKeyboard();
    TXkbKeyboard(const TXkbKeyboard&) = delete;
    TXkbKeyboard& operator=(const TXkbKeyboard&) = delete;

    // Made on first use, xkbcommon loaded with it; null when it cannot be
    // (said once).
    xkb_context* Context();
    // Takes both, made with Context() (either may be null: then nothing
    // changes and what was given is let go); the state must be of the keymap.
    void SetKeymap(xkb_keymap* keymap, xkb_state* state);
    // A keymap in xkbcommon's text form, as a Wayland compositor sends it;
    // length counts its bytes, a trailing NUL among them or not. False when
    // it does not compile (the keymap before it stays).
    bool SetKeymapText(const char* text, size_t length);
    bool HasKeymap() const { return FState != nullptr; }
    // The modifiers and the layout as the desktop reports them.
    void UpdateMask(uint32_t depressedMods, uint32_t latchedMods, uint32_t lockedMods, uint32_t depressedLayout,
                    uint32_t latchedLayout, uint32_t lockedLayout);

    struct TKey {
        int VirtualKey = 0;
        std::string Text;  // UTF-8; empty when the key types nothing
    };
    // Key codes are xkbcommon's: a Linux input code plus 8, as X numbers them.
    TKey Press(uint32_t keycode);
    TKey Release(uint32_t keycode);
    // Whether the keymap lets the key repeat while held (modifiers do not).
    bool Repeats(uint32_t keycode) const;
    // kShift | kAlt | kCtrl as the state has them now.
    unsigned ShiftState() const;

private:
    std::string Compose(uint32_t keysym, uint32_t keycode);
    std::string Typed(uint32_t keycode) const;

    xkb_context* FContext = nullptr;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FState = nullptr;
    xkb_compose_table* FComposeTable = nullptr;
    xkb_compose_state* FCompose = nullptr;
    bool FComposeTried = false;
    bool FLoadFailed = false;
};

}  // namespace nuv
