#pragma once
// TWlKeyboard: the seat's keyboard. The compositor hands over its keymap
// as a file (read through the shared xkb unit, platform/backend/xkb/) and
// the modifiers before the keys they concern; keys become virtual keys and
// typed text there. The keymap comes at the start, before the first frame:
// its text is kept, and compiled (a millisecond or two) when the first
// modifiers or key need it. A held key repeats here, at the rate and after the
// delay the compositor tells, from a timer that is armed only while a key
// that repeats is held, so an idle program never wakes for it.
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/xkb/XkbKeyboard.h"

namespace nuv {

class TWlKeyboard {
public:
    // windowOf names the window of one of the program's surfaces (0 for
    // none); push hands an event to the loop; input is told the serial of
    // each key pressed, for a popup's grab.
    TWlKeyboard(std::function<TNativeWindow(wl_surface*)> windowOf, std::function<void(TBackendEvent)> push,
                std::function<void(uint32_t serial)> input);
    ~TWlKeyboard();
    TWlKeyboard(const TWlKeyboard&) = delete;
    TWlKeyboard& operator=(const TWlKeyboard&) = delete;

    // The seat has a keyboard (or none any more).
    void Attach(wl_seat* seat, uint32_t version);
    void Detach();
    // The repeat timer, for the loop's wait; RepeatDue when it fired.
    int RepeatFd() const { return FRepeatFd; }
    void RepeatDue();
    // The window whose surface has the keyboard focus, 0 for none.
    TNativeWindow Focus() const { return FFocus; }
    // A window goes: it has the focus no more.
    void Forget(TNativeWindow w);
    unsigned ShiftState() const { return FKeys.ShiftState(); }

private:
    static const wl_keyboard_listener kListener;
    void Keymap(uint32_t format, int fd, uint32_t size);
    void CompileKeymap();
    void Key(uint32_t serial, uint32_t key, bool pressed);
    // Sends the key's press (and its text) to the window with the focus.
    void Pressed(uint32_t keycode, const TXkbKeyboard::TKey& key);
    void Arm(uint32_t keycode);
    void Disarm();

    std::function<TNativeWindow(wl_surface*)> FWindowOf;
    std::function<void(TBackendEvent)> FPush;
    std::function<void(uint32_t)> FInput;
    wl_keyboard* FKeyboard = nullptr;
    uint32_t FVersion = 0;
    TXkbKeyboard FKeys;
    std::string FKeymapText;   // the compositor's, not compiled yet
    TNativeWindow FFocus = 0;
    int FRepeatFd = -1;
    uint32_t FRepeatKey = 0;   // the key that repeats, 0 for none
    int FRate = 25;            // repeats a second; 0: keys do not repeat
    int FDelay = 600;          // ms before the first
};

}  // namespace nuv
