#pragma once
// TXKeyboard: the X server's side of the keyboard: the keymap and its
// state read from the server (xkbcommon-x11, loaded with dlopen when the
// keyboard starts, once the first frame is out) and kept current as it
// reports changes (another layout, a modifier locked). Keys become virtual
// keys and text, compose sequences included, in the keyboard unit both
// desktops share (platform/backend/xkb/).
#include <xcb/xcb.h>

#include <memory>

#include "platform/backend/xkb/XkbKeyboard.h"

namespace nuv {

class TXKeyboard {
public:
    explicit TXKeyboard(xcb_connection_t* c);
    ~TXKeyboard();
    TXKeyboard(const TXKeyboard&) = delete;
    TXKeyboard& operator=(const TXKeyboard&) = delete;

    // Reads the keymap and asks for the server's keyboard events; once.
    // Without the keyboard extension no key has a meaning (said once).
    void Start();
    // True for the keyboard extension's events, which it then takes in.
    bool Handle(const xcb_generic_event_t& event);

    using TKey = TXkbKeyboard::TKey;
    TKey Press(xcb_keycode_t code);
    TKey Release(xcb_keycode_t code);

private:
    struct TApi;
    void LoadKeymap();

    xcb_connection_t* FC;
    std::unique_ptr<TApi> FApi;
    bool FStarted = false;
    uint8_t FEventBase = 0;
    int32_t FDevice = -1;
    TXkbKeyboard FKeys;
};

}  // namespace nuv
