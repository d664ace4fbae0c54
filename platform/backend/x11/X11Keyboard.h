#pragma once
// TXKeyboard: key events to virtual keys and typed text through
// xkbcommon, with the keymap and its state read from the server and kept
// current as the server reports changes (another layout, a modifier
// locked). Compose sequences (dead keys, the Compose key) load the
// locale's compose table on their first use.
#include <xcb/xcb.h>

#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace nuv {

class TXKeyboard {
public:
    explicit TXKeyboard(xcb_connection_t* c) : FC(c) {}
    ~TXKeyboard();
    TXKeyboard(const TXKeyboard&) = delete;
    TXKeyboard& operator=(const TXKeyboard&) = delete;

    // Reads the keymap and asks for the server's keyboard events; once.
    // Without the keyboard extension no key has a meaning (said once).
    void Start();
    // True for the keyboard extension's events, which it then takes in.
    bool Handle(const xcb_generic_event_t& event);

    struct TKey {
        int VirtualKey = 0;
        std::string Text;  // UTF-8; empty when the key types nothing
    };
    TKey Press(xcb_keycode_t code);
    TKey Release(xcb_keycode_t code);

private:
    void LoadKeymap();
    std::string Compose(uint32_t keysym, xcb_keycode_t code);

    xcb_connection_t* FC;
    bool FStarted = false;
    uint8_t FEventBase = 0;
    int32_t FDevice = -1;
    xkb_context* FContext = nullptr;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FState = nullptr;
    xkb_compose_table* FComposeTable = nullptr;
    xkb_compose_state* FCompose = nullptr;
    bool FComposeTried = false;
};

}  // namespace nuv
