// Events from X read for the loop's turn (EventQueue.h), and the pointer.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backend/EventQueue.h"
#include "platform/backend/EventWait.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Connection.h"
#include "platform/backend/x11/X11Keyboard.h"
#include "platform/backend/x11/X11Present.h"

namespace nuv {
namespace {

// The core protocol's modifier bits in an event's state.
unsigned ShiftState(uint16_t state)
{
    unsigned shift = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        shift |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        shift |= kCtrl;
    if (state & XCB_MOD_MASK_1)
        shift |= kAlt;
    return shift;
}

}  // namespace

void TX11Backend::Translate(const void* xcbEvent)
{
    const auto* e = static_cast<const xcb_generic_event_t*>(xcbEvent);
    const uint8_t type = e->response_type & 0x7F;
    if (type == 0) {
        FX->Report(*reinterpret_cast<const xcb_generic_error_t*>(e));
        return;
    }
    if (FKeyboard->Handle(*e))
        return;
    if (FShmCompletion && type == FShmCompletion) {
        const auto* done = reinterpret_cast<const xcb_shm_completion_event_t*>(e);
        if (TWindow* win = Find(done->drawable); win && win->Frame)
            win->Frame->Busy = false;
        return;
    }
    TBackendEvent out;
    switch (type) {
    case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(e);
        // The last of a series: the whole window is presented again once.
        if (expose->count == 0 && Find(expose->window)) {
            out.Kind = bePaint;
            out.Window = expose->window;
            Push(out);
        }
        return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(e);
        if (!Find(key->event))
            return;
        FKeysDown.set(key->detail, type == XCB_KEY_PRESS);
        TXKeyboard::TKey k = type == XCB_KEY_PRESS ? FKeyboard->Press(key->detail) : FKeyboard->Release(key->detail);
        out.Window = key->event;
        out.Shift = ShiftState(key->state);
        if (k.VirtualKey) {
            out.Kind = type == XCB_KEY_PRESS ? beKeyDown : beKeyUp;
            out.Key = k.VirtualKey;
            Push(out);
        }
        if (!k.Text.empty()) {
            out.Kind = beText;
            out.Key = 0;
            out.Text = std::move(k.Text);
            Push(out);
        }
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(e);
        // Buttons 4 to 7 are the wheel's steps; the game has no use for them.
        if (!Find(button->event) || button->detail < 1 || button->detail > 3)
            return;
        out.Kind = type == XCB_BUTTON_PRESS ? beMouseDown : beMouseUp;
        out.Window = button->event;
        out.Button = button->detail == 3 ? bbRight : button->detail == 2 ? bbMiddle : bbLeft;
        out.Pos = FScale.ToLogical({button->root_x, button->root_y});
        out.Shift = ShiftState(button->state);
        if (type == XCB_BUTTON_PRESS)
            FPressed = button->event;
        Push(out);
        return;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
        if (!Find(motion->event))
            return;
        out.Kind = beMouseMove;
        out.Window = motion->event;
        out.Pos = FScale.ToLogical({motion->root_x, motion->root_y});
        out.Shift = ShiftState(motion->state);
        Push(out);
        return;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* leave = reinterpret_cast<const xcb_leave_notify_event_t*>(e);
        // Not when a grab starts or ends, nor into a window of its own.
        if (!Find(leave->event) || leave->mode != XCB_NOTIFY_MODE_NORMAL ||
            leave->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return;
        out.Kind = beMouseLeave;
        out.Window = leave->event;
        Push(out);
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(e);
        if (!Find(focus->event) || focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return;
        out.Kind = beFocus;
        out.Window = focus->event;
        out.Focused = type == XCB_FOCUS_IN;
        if (out.Focused)
            FFocusIn = focus->event;
        Push(out);
        return;
    }
    case XCB_KEYMAP_NOTIFY: {
        // Right after the focus comes in: the keys down now. One let go
        // while another program had the keyboard was never released here,
        // and its release is told now, so that its next press is one.
        const auto* keymap = reinterpret_cast<const xcb_keymap_notify_event_t*>(e);
        for (unsigned code = 8; code < FKeysDown.size(); ++code) {
            if (!FKeysDown.test(code) || (keymap->keys[code / 8 - 1] & (1u << (code % 8))))
                continue;
            FKeysDown.reset(code);
            TXKeyboard::TKey k = FKeyboard->Release(static_cast<xcb_keycode_t>(code));
            if (k.VirtualKey && FFocusIn) {
                out.Kind = beKeyUp;
                out.Window = FFocusIn;
                out.Key = k.VirtualKey;
                Push(out);
            }
        }
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (configure->window == FX->Root()) {
            FRootSize = {configure->width, configure->height};
            return;
        }
        TWindow* win = Find(configure->window);
        // In a window manager's frame, only its own (synthetic) notices
        // tell the place on the screen.
        const bool synthetic = (e->response_type & 0x80) != 0;
        if (!win || (!synthetic && win->Parent != FX->Root()))
            return;
        const TPoint at = FScale.ToLogical({configure->x, configure->y});
        if (at.X == win->Bounds.Left && at.Y == win->Bounds.Top)
            return;
        win->Bounds = Bounds(at.X, at.Y, win->Bounds.Width(), win->Bounds.Height());
        out.Kind = beMoved;
        out.Window = configure->window;
        out.Pos = at;
        Push(out);
        return;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
        if (TWindow* win = Find(reparent->window))
            win->Parent = reparent->parent;
        return;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        if (TWindow* win = Find(map->window); win && !win->Gone) {
            win->Viewable = true;
            if (win->FocusWanted)
                SetFocus(map->window);
            win->FocusWanted = false;
        }
        return;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
        if (TWindow* win = Find(unmap->window))
            win->Viewable = false;
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        // Ours are forgotten before they are destroyed: this one another
        // client destroyed.
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        TWindow* win = Find(destroyed->window);
        if (!win || win->Gone)
            return;
        win->Gone = true;
        win->Viewable = false;
        FX->Forget(destroyed->window);
        out.Kind = beDestroyed;
        out.Window = destroyed->window;
        Push(out);
        return;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (message->format == 32 && message->type == FX->Atom(aWmProtocols) &&
            message->data.data32[0] == FX->Atom(aWmDeleteWindow) && Find(message->window)) {
            out.Kind = beClose;
            out.Window = message->window;
            Push(out);
        }
        return;
    }
    default:
        return;
    }
}

bool TX11Backend::NextEvent(TBackendEvent& event, int timeoutMs) { return FEvents->Next(event, timeoutMs); }

// Reads the server's events until one is translated into something the
// program hears.
void TX11Backend::ReadEvents()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(FX->C())) {
        Translate(e);
        std::free(e);
        if (FEvents->Pending())
            break;
    }
}

void TX11Backend::Wake() { FWait->Wake(); }

TPoint TX11Backend::CursorPos()
{
    if (FX->Lost())
        return {};
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(FX->C(), xcb_query_pointer(FX->C(), FX->Root()), nullptr);
    if (!reply)
        return {};
    const TPoint at = FScale.ToLogical({reply->root_x, reply->root_y});
    std::free(reply);
    return at;
}

// While captured, the pointer's events go to the window it was pressed in,
// wherever it moves.
void TX11Backend::SetCapture(bool captured)
{
    // A popup's grab already brings every pointer event.
    if (FX->Lost() || FGrab)
        return;
    xcb_connection_t* c = FX->C();
    if (captured && Live(FPressed)) {
        const uint16_t events =
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
        xcb_discard_reply(c, xcb_grab_pointer(c, 1, FPressed, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                              XCB_NONE, XCB_NONE, XCB_CURRENT_TIME)
                                 .sequence);
    } else if (!captured) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

// A popup's grab, with owner events: the program's windows go on hearing
// their own pointer events, and the popup hears those anywhere else on the
// screen. The popup held the pointer on the root before it showed
// (SetVisible); here the grab moves onto it.
void TX11Backend::GrabPointer(TNativeWindow w)
{
    if (FX->Lost())
        return;
    xcb_connection_t* c = FX->C();
    if (!w) {
        if (FGrab)
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        FGrab = 0;
        xcb_flush(c);
        return;
    }
    if (Live(w) && TakePointer(w)) {
        FGrab = w;
    } else if (FGrab == w) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        FGrab = 0;
        xcb_flush(c);
    }
}

bool TX11Backend::HoldsPointer(TNativeWindow w) { return w && FGrab == w && !FX->Lost(); }

// The server refuses a grab while another client holds the pointer; that
// may be for a moment (a window manager finishing a move), so it is asked
// a few times, for a tenth of a second in all.
bool TX11Backend::TakePointer(uint32_t window)
{
    xcb_connection_t* c = FX->C();
    const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    for (int attempt = 0; attempt < 20; ++attempt) {
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
            c, xcb_grab_pointer(c, 1, window, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                XCB_CURRENT_TIME),
            nullptr);
        if (!reply)
            return false;
        const uint8_t status = reply->status;
        std::free(reply);
        if (status == XCB_GRAB_STATUS_SUCCESS)
            return true;
        if (status != XCB_GRAB_STATUS_ALREADY_GRABBED && status != XCB_GRAB_STATUS_FROZEN)
            return false;
        usleep(5000);
    }
    return false;
}

}  // namespace nuv
