// The seat's pointer and keyboard, and the compositor's events read for the loop's turn.
#include <linux/input-event-codes.h>

#include <cmath>
#include <cstdlib>

#include "platform/backend/EventQueue.h"
#include "platform/backend/wayland/WaylandBackend.h"
#include "platform/backend/wayland/WaylandConnection.h"
#include "platform/backend/wayland/WaylandCursors.h"
#include "platform/backend/wayland/WaylandKeyboard.h"
#include "platform/backend/wayland/WaylandPresent.h"
#include "xdg-shell-client-protocol.h"

namespace nuv {
namespace {

// As far as the pointer may wander for a press and release to be a click
// (a right click opens the menu): the desktop's move starts beyond it.
constexpr int kMoveSlop = 4;

// Surface positions come in 1/256 pixels; a logical pixel is the one they lie in.
TPoint Local(wl_fixed_t x, wl_fixed_t y)
{
    return {static_cast<int>(std::floor(wl_fixed_to_double(x))), static_cast<int>(std::floor(wl_fixed_to_double(y)))};
}

}  // namespace

#define SELF(data) static_cast<TWaylandBackend*>(data)

const wl_seat_listener TWaylandBackend::kSeatListener = {
    [](void* data, wl_seat*, uint32_t caps) { SELF(data)->SeatCapabilities(caps); },
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener TWaylandBackend::kPointerListener = {
    [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        SELF(data)->PointerEnter(serial, surface, Local(x, y));
    },
    [](void* data, wl_pointer*, uint32_t, wl_surface* surface) { SELF(data)->PointerLeave(surface); },
    [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) { SELF(data)->PointerMotion(Local(x, y)); },
    [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
        SELF(data)->PointerButton(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    },
    // The wheel and the grouping of events mean nothing to the game.
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
};

#undef SELF

void TWaylandBackend::StartSeat()
{
    if (FWl->Seat())
        wl_seat_add_listener(FWl->Seat(), &kSeatListener, this);
}

void TWaylandBackend::StopSeat()
{
    if (!FPointer)
        return;
    if (FWl->SeatVersion() >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(FPointer);
    else
        wl_pointer_destroy(FPointer);
    FPointer = nullptr;
}

void TWaylandBackend::SeatCapabilities(uint32_t caps)
{
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !FPointer) {
        FPointer = wl_seat_get_pointer(FWl->Seat());
        wl_pointer_add_listener(FPointer, &kPointerListener, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER)) {
        StopSeat();
        FPointerWindow = 0;
        FButtons = 0;
    }
    if (caps & WL_SEAT_CAPABILITY_KEYBOARD)
        FKeyboard->Attach(FWl->Seat(), FWl->SeatVersion());
    else
        FKeyboard->Detach();
}

void TWaylandBackend::ShowCursor()
{
    TWindow* win = Find(FPointerWindow);
    if (win && win->Presenter)
        FCursors->Show(FPointer, FEnterSerial, win->Cursor, win->Presenter->Scale());
}

// The compositor's move took the button's release: the forms hear it
// when the pointer comes back, or leaves for the move, whichever is first.
void TWaylandBackend::EndMove()
{
    FMoveArmed = false;
    if (!FMoving)
        return;
    FMoving = false;
    FButtons &= ~(1u << FMoveButton);
    if (!Find(FMoveWindow))
        return;
    TBackendEvent e;
    e.Kind = beMouseUp;
    e.Window = FMoveWindow;
    e.Button = FMoveButton;
    e.Pos = FCursorPos;
    e.Shift = FKeyboard->ShiftState();
    Push(e);
}

void TWaylandBackend::PointerEnter(uint32_t serial, wl_surface* surface, TPoint local)
{
    EndMove();
    TWindow* win = OfSurface(surface);
    FEnterSerial = serial;
    FPointerWindow = win ? win->Id : 0;
    if (!win)
        return;
    ShowCursor();
    PointerMotion(local);
}

void TWaylandBackend::PointerLeave(wl_surface* surface)
{
    EndMove();
    TWindow* win = OfSurface(surface);
    if (win && win->Id == FPointerWindow) {
        TBackendEvent e;
        e.Kind = beMouseLeave;
        e.Window = win->Id;
        Push(e);
    }
    FPointerWindow = 0;
}

void TWaylandBackend::PointerMotion(TPoint local)
{
    TWindow* win = Find(FPointerWindow);
    if (!win)
        return;
    FPointerLocal = local;
    FCursorPos = ScreenPos(*win, local);
    if (FMoveArmed && win->Id == FMoveWindow && PastSlop())
        StartMove();
    TBackendEvent e;
    e.Kind = beMouseMove;
    e.Window = win->Id;
    e.Pos = FCursorPos;
    e.Shift = FKeyboard->ShiftState();
    Push(e);
}

void TWaylandBackend::PointerButton(uint32_t serial, uint32_t button, bool pressed)
{
    TWindow* win = Find(FPointerWindow);
    if (!win || (button != BTN_LEFT && button != BTN_RIGHT && button != BTN_MIDDLE))
        return;
    TBackendEvent e;
    e.Kind = pressed ? beMouseDown : beMouseUp;
    e.Window = win->Id;
    e.Button = button == BTN_RIGHT ? bbRight : button == BTN_MIDDLE ? bbMiddle : bbLeft;
    e.Pos = FCursorPos;
    e.Shift = FKeyboard->ShiftState();
    if (pressed) {
        FPressSerial = FInputSerial = serial;
        FPressLocal = FPointerLocal;
        FButtons |= 1u << e.Button;
    } else {
        FButtons &= ~(1u << e.Button);
        // Released before the move started, or the compositor did not move
        // after all: the release is ours.
        if ((FMoveArmed || FMoving) && e.Button == FMoveButton)
            FMoveArmed = FMoving = false;
    }
    Push(e);
}

// While the menu is open the forms compare positions on its owner with the
// menu's place; where the compositor slid or flipped it away from the place
// asked, positions on other windows shift the other way, so that a press
// is inside the menu exactly where the menu shows.
TPoint TWaylandBackend::ScreenPos(const TWindow& win, TPoint local)
{
    TPoint at{win.Bounds.Left + local.X, win.Bounds.Top + local.Y};
    const TWindow* menu = Find(FGrab);
    if (menu && menu != &win && menu->Configured) {
        at.X -= menu->Placed.X - menu->Asked.X;
        at.Y -= menu->Placed.Y - menu->Asked.Y;
    }
    return at;
}

bool TWaylandBackend::BeginMove(TNativeWindow w)
{
    TWindow* win = Live(w);
    if (!win || !win->Toplevel || !FWl->Seat() || !FPressSerial || !FButtons || FPointerWindow != w)
        return false;
    FMoveArmed = true;
    FMoving = false;
    FMoveWindow = w;
    // From where the press was: the pointer may have gone on in events
    // read before the press was handled.
    FMoveFrom = FPressLocal;
    FMoveButton = (FButtons & (1u << bbLeft)) ? bbLeft : (FButtons & (1u << bbRight)) ? bbRight : bbMiddle;
    if (PastSlop())
        StartMove();
    return true;
}

bool TWaylandBackend::PastSlop() const
{
    return std::abs(FPointerLocal.X - FMoveFrom.X) > kMoveSlop || std::abs(FPointerLocal.Y - FMoveFrom.Y) > kMoveSlop;
}

void TWaylandBackend::StartMove()
{
    TWindow* win = Find(FMoveWindow);
    FMoveArmed = false;
    if (!win || !win->Toplevel)
        return;
    xdg_toplevel_move(win->Toplevel, FWl->Seat(), FPressSerial);
    FWl->Flush();
    FMoving = true;
}

// Keyboard focus belongs to toplevels: a popup's surface taking the keys
// (a menu's grab) leaves them with its owner, and a leave followed by an
// enter in the same batch of events is no change at all.
void TWaylandBackend::ReportFocus()
{
    TWindow* root = Root(Find(FKeyboard->Focus()));
    const TNativeWindow now = root ? root->Id : 0;
    if (now == FFocusReported)
        return;
    TBackendEvent e;
    e.Kind = beFocus;
    if (FFocusReported && Find(FFocusReported)) {
        e.Window = FFocusReported;
        e.Focused = false;
        Push(e);
    }
    FFocusReported = now;
    if (now) {
        e.Window = now;
        e.Focused = true;
        Push(e);
    }
}

bool TWaylandBackend::NextEvent(TBackendEvent& event, int timeoutMs) { return FEvents->Next(event, timeoutMs); }

// Gives the windows shown since the last turn their roles, then reads what
// the compositor sent.
void TWaylandBackend::ReadEvents()
{
    Realize();
    FWl->Dispatch();
    ReportFocus();
}

void TWaylandBackend::Wake() { FWait->Wake(); }

// The last place the pointer was seen over one of the program's windows.
TPoint TWaylandBackend::CursorPos() { return FCursorPos; }

// A held button keeps the pointer's events with its surface already.
void TWaylandBackend::SetCapture(bool) {}

// The grab is the popup's own, asked for when its role is made: the menu
// gives its window the grab right after showing it, before the loop turns.
void TWaylandBackend::GrabPointer(TNativeWindow w)
{
    if (!w) {
        FGrab = 0;
        return;
    }
    if (TWindow* win = Live(w); win && win->Kind == wkMenu)
        FGrab = w;
}

}  // namespace nuv
