/*
 * Turns the seat's wl_keyboard events into the backend's key, text and focus events through three
 * callbacks given at construction. The keymap's text is copied when it arrives and compiled by the
 * first modifiers or key event after it. Key events then go through FKeys, and Pressed sends the
 * results to the focused window. A key that repeats arms a timerfd whose firings the loop passes
 * to RepeatDue, which sends the same key again. Focus loss, the key's release, a non-repeating
 * press or detaching disarms it.
 */
#include "platform/backend/wayland/WaylandKeyboard.h"

#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace nuv {
namespace {

TWlKeyboard* Self(void* data) { return static_cast<TWlKeyboard*>(data); }

// Linux input codes are xkbcommon's less 8, as X numbers keys.
constexpr uint32_t kXkbOffset = 8;

// A timer that fired several times before the loop looked sends no more
// than this many repeats at once: a stalled loop does not make a burst.
constexpr uint64_t kMostRepeats = 3;

timespec Ms(int ms) { return {ms / 1000, static_cast<long>(ms % 1000) * 1000000L}; }

}  // namespace

const wl_keyboard_listener TWlKeyboard::kListener = {
    [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) { Self(data)->Keymap(format, fd, size); },
    [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
        TWlKeyboard* self = Self(data);
        self->FFocus = self->FWindowOf(surface);
    },
    [](void* data, wl_keyboard*, uint32_t, wl_surface*) {
        TWlKeyboard* self = Self(data);
        self->FFocus = 0;
        self->Disarm();
    },
    [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
        Self(data)->Key(serial, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
        TWlKeyboard* self = Self(data);
        // Compiled first so the mask lands on the keymap that just came, not on the one before it.
        self->CompileKeymap();
        self->FKeys.UpdateMask(depressed, latched, locked, 0, 0, group);
    },
    [](void* data, wl_keyboard*, int32_t rate, int32_t delay) {
        TWlKeyboard* self = Self(data);
        // A rate of 0 or less means no repeating; above 1000 it is held at 1000, so the interval
        // in Arm never falls below 1 ms.
        self->FRate = rate > 0 ? std::min(rate, 1000) : 0;
        self->FDelay = delay > 0 ? delay : 0;
        if (!self->FRate)
            self->Disarm();
    },
};

TWlKeyboard::TWlKeyboard(std::function<TNativeWindow(wl_surface*)> windowOf, std::function<void(TBackendEvent)> push,
                         std::function<void(uint32_t)> input)
    : FWindowOf(std::move(windowOf)), FPush(std::move(push)), FInput(std::move(input))
{
    // On failure FRepeatFd stays negative and Arm does nothing, so keys simply do not repeat.
    FRepeatFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
}

TWlKeyboard::~TWlKeyboard()
{
    Detach();
    if (FRepeatFd >= 0)
        close(FRepeatFd);
}

void TWlKeyboard::Attach(wl_seat* seat, uint32_t version)
{
    if (FKeyboard)
        return;
    FVersion = version;
    FKeyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(FKeyboard, &kListener, this);
}

void TWlKeyboard::Detach()
{
    if (!FKeyboard)
        return;
    if (FVersion >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(FKeyboard);
    else
        wl_keyboard_destroy(FKeyboard);
    FKeyboard = nullptr;
    FFocus = 0;
    Disarm();
}

void TWlKeyboard::Forget(TNativeWindow w)
{
    if (FFocus == w) {
        FFocus = 0;
        Disarm();
    }
}

void TWlKeyboard::Keymap(uint32_t format, int fd, uint32_t size)
{
    // The file is the compositor's, shared with every client: read only.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            FKeymapText.assign(static_cast<const char*>(text), size);
            munmap(text, size);
        }
    }
    // The descriptor is closed whatever the format or the mapping's result.
    close(fd);
}

void TWlKeyboard::CompileKeymap()
{
    if (FKeymapText.empty())
        return;
    if (!FKeys.SetKeymapText(FKeymapText.data(), FKeymapText.size()))
        std::fprintf(stderr, "NUVBRK: the compositor's keymap could not be read; the one before stays\n");
    // Cleared even when compiling failed, so bad text is tried once and not at every key.
    FKeymapText.clear();
    FKeymapText.shrink_to_fit();
}

void TWlKeyboard::Key(uint32_t serial, uint32_t key, bool pressed)
{
    CompileKeymap();
    const uint32_t code = key + kXkbOffset;
    if (!pressed) {
        // Only the repeating key's release stops the repeat; releasing another held key leaves it
        // running.
        if (code == FRepeatKey)
            Disarm();
        const TXkbKeyboard::TKey k = FKeys.Release(code);
        if (FFocus && k.VirtualKey) {
            TBackendEvent e;
            e.Kind = beKeyUp;
            e.Window = FFocus;
            e.Key = k.VirtualKey;
            e.Shift = FKeys.ShiftState();
            FPush(e);
        }
        return;
    }
    FInput(serial);
    Pressed(code, FKeys.Press(code));
    // A press of a key that does not repeat also stops another key's repeat, since Disarm clears
    // whatever is armed.
    if (FKeys.Repeats(code))
        Arm(code);
    else
        Disarm();
}

void TWlKeyboard::Pressed(uint32_t, const TXkbKeyboard::TKey& key)
{
    if (!FFocus)
        return;
    TBackendEvent e;
    e.Window = FFocus;
    e.Shift = FKeys.ShiftState();
    if (key.VirtualKey) {
        e.Kind = beKeyDown;
        e.Key = key.VirtualKey;
        FPush(e);
    }
    if (!key.Text.empty()) {
        e.Kind = beText;
        // The same event goes on with its window and shift state; Key is cleared so the text event
        // carries no virtual key.
        e.Key = 0;
        e.Text = key.Text;
        FPush(e);
    }
}

void TWlKeyboard::Arm(uint32_t keycode)
{
    if (FRepeatFd < 0 || FRate <= 0)
        return;
    FRepeatKey = keycode;
    itimerspec spec{};
    // A zero it_value would disarm the timer, so the delay is at least 1 ms; at 25 a second the
    // interval is 1000 / 25 = 40 ms.
    spec.it_value = Ms(std::max(FDelay, 1));
    spec.it_interval = Ms(std::max(1000 / FRate, 1));
    timerfd_settime(FRepeatFd, 0, &spec, nullptr);
}

void TWlKeyboard::Disarm()
{
    // With no key repeating the timer is already stopped, so no call is made.
    if (!FRepeatKey)
        return;
    FRepeatKey = 0;
    const itimerspec stop{};
    if (FRepeatFd >= 0)
        timerfd_settime(FRepeatFd, 0, &stop, nullptr);
}

void TWlKeyboard::RepeatDue()
{
    uint64_t fired = 0;
    // The timer is non-blocking: a read with nothing pending fails and sends nothing, as does a
    // firing after the key was let go.
    if (read(FRepeatFd, &fired, sizeof fired) != sizeof fired || !FRepeatKey)
        return;
    // Five firings since the last look send three presses.
    for (uint64_t i = 0; i < std::min(fired, kMostRepeats); ++i)
        Pressed(FRepeatKey, FKeys.Press(FRepeatKey));
}

}  // namespace nuv
