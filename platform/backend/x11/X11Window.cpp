// Windows and what the window manager is told of them (ICCCM, EWMH).

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Connection.h"
#include "platform/backend/x11/X11Cursors.h"
#include "platform/backend/x11/X11Present.h"
#include "platform/backend/x11/X11Properties.h"

namespace nuv {
namespace {

// Every window hears from birth what the game reacts to, so that nothing
// depends on when a window manager maps it.
constexpr uint32_t kWindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEYMAP_STATE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// The name X programs are known by in WM_CLASS: the executable's.
std::string ClassName()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "NUVBRK";
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

uint16_t Extent(int n) { return static_cast<uint16_t>(std::clamp(n, 1, 32767)); }

}  // namespace

TX11Backend::TWindow* TX11Backend::Find(TNativeWindow w)
{
    auto it = FWindows.find(w);
    return it == FWindows.end() ? nullptr : &it->second;
}

TX11Backend::TWindow* TX11Backend::Live(TNativeWindow w)
{
    TWindow* win = Find(w);
    return win && !win->Gone && !FX->Lost() ? win : nullptr;
}

TNativeWindow TX11Backend::CreateWindow(const TRect& bounds, const std::string& title)
{
    if (FX->Lost())
        return 0;
    xcb_connection_t* c = FX->C();
    const TRect native = FScale.ToNative(bounds);
    const xcb_window_t id = xcb_generate_id(c);
    // No background: what is not painted yet keeps what was there rather
    // than flashing; Expose paints it from the back buffer.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, kWindowEvents};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, FX->Root(), static_cast<int16_t>(native.Left),
                      static_cast<int16_t>(native.Top), Extent(native.Width()), Extent(native.Height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, FX->Screen().root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
    SetProperties(id, native, title);
    TWindow w;
    w.Bounds = bounds;
    w.Parent = FX->Root();
    FWindows.emplace(id, std::move(w));
    return id;
}

// What the window manager needs to know: no frame, a fixed size at the
// place asked for, keyboard input wanted, who made it, and that it asks
// before closing.
void TX11Backend::SetProperties(uint32_t window, const TRect& native, const std::string& title)
{
    xcb_connection_t* c = FX->C();
    SetTitle(window, title);
    std::string name = ClassName();
    std::string wmClass = name + '\0' + name + '\0';
    SetText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    SetFixedSizeHints(c, window, native);
    SetInputHint(c, window, true);
    SetAtoms(c, window, FX->Atom(aWmProtocols), {FX->Atom(aWmDeleteWindow)});
    const auto pid = static_cast<uint32_t>(getpid());
    SetProperty32(c, window, FX->Atom(aNetWmPid), XCB_ATOM_CARDINAL, &pid, 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        SetText(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
    SetAtoms(c, window, FX->Atom(aNetWmWindowType), {FX->Atom(aNetWmWindowTypeNormal)});
    // Motif's hints are what window managers read for "no decorations".
    const uint32_t motif[5] = {2 /* decorations */, 0, 0 /* none */, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, FX->Atom(aMotifHints), FX->Atom(aMotifHints), 32, 5, motif);
}

void TX11Backend::DestroyWindow(TNativeWindow w)
{
    auto it = FWindows.find(w);
    if (it == FWindows.end())
        return;
    const bool gone = it->second.Gone;
    if (FPressed == w)
        FPressed = 0;
    if (FGrab == w) {
        // The server ends a grab whose window goes, but not one still
        // held on the root (SetVisible).
        if (!gone && !FX->Lost())
            xcb_ungrab_pointer(FX->C(), XCB_CURRENT_TIME);
        FGrab = 0;
    }
    FWindows.erase(it);  // its frame first: the shared memory is detached
    if (!gone && !FX->Lost()) {
        xcb_destroy_window(FX->C(), w);
        xcb_flush(FX->C());
    }
}

void TX11Backend::SetBounds(TNativeWindow w, const TRect& bounds)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    const TRect native = FScale.ToNative(bounds);
    const bool resized = bounds.Width() != win->Bounds.Width() || bounds.Height() != win->Bounds.Height();
    if (resized)
        SetFixedSizeHints(FX->C(), w, native);
    const uint32_t values[] = {static_cast<uint32_t>(native.Left), static_cast<uint32_t>(native.Top),
                               Extent(native.Width()), Extent(native.Height())};
    xcb_configure_window(FX->C(), w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    win->Bounds = bounds;
    xcb_flush(FX->C());
}

void TX11Backend::SetVisible(TNativeWindow w, bool visible)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    xcb_connection_t* c = FX->C();
    if (!visible) {
        xcb_unmap_window(c, w);
        win->Viewable = false;
        if (FGrab == w) {
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
            FGrab = 0;
        }
        xcb_flush(c);
        return;
    }
    if (win->Popup && FGrab != w) {
        // A menu shows only with the pointer held: without it a press
        // elsewhere would not reach it, and it would keep the keys. It is
        // held on the root until the menu can take it (GrabPointer).
        if (!TakePointer(FX->Root()))
            return;
        FGrab = w;
    }
    // A window manager may have come or gone since a window last showed.
    if (!win->Popup)
        FX->LookAgainForWindowManager();
    xcb_map_window(c, w);
    if (!FX->HasWindowManager() || win->Popup) {
        // Without a window manager (and for a popup, which passes it by)
        // it is mapped as asked, so it can have the focus at once: a key
        // pressed the moment it shows is its own.
        win->Viewable = true;
        if (win->FocusWanted)
            SetFocus(w);
        win->FocusWanted = false;
    } else {
        // A window manager may place a new window where it likes.
        const TPoint at = FScale.ToNative(TPoint{win->Bounds.Left, win->Bounds.Top});
        const uint32_t place[] = {static_cast<uint32_t>(at.X), static_cast<uint32_t>(at.Y)};
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    }
    xcb_flush(c);
}

void TX11Backend::SetTitle(TNativeWindow w, const std::string& title)
{
    if (FX->Lost() || (Find(w) && !Live(w)))
        return;
    SetText(FX->C(), w, XCB_ATOM_WM_NAME, FX->Atom(aUtf8String), title);
    SetText(FX->C(), w, FX->Atom(aNetWmName), FX->Atom(aUtf8String), title);
}

void TX11Backend::SetIcon(TNativeWindow w, const TPixelBuffer& icon)
{
    if (!Live(w) || icon.Pixels.empty())
        return;
    // Width, height, then the pixels as 32-bit ARGB, which ours are.
    std::vector<uint32_t> data;
    data.reserve(icon.Pixels.size() + 2);
    data.push_back(static_cast<uint32_t>(icon.Width));
    data.push_back(static_cast<uint32_t>(icon.Height));
    data.insert(data.end(), icon.Pixels.begin(), icon.Pixels.end());
    SetProperty32(FX->C(), w, FX->Atom(aNetWmIcon), XCB_ATOM_CARDINAL, data.data(), static_cast<uint32_t>(data.size()));
}

void TX11Backend::SetCursor(TNativeWindow w, TCursorShape shape)
{
    TWindow* win = Live(w);
    if (!win || win->Cursor == shape)
        return;
    win->Cursor = shape;
    const uint32_t cursor = FCursors->Get(shape);
    xcb_change_window_attributes(FX->C(), w, XCB_CW_CURSOR, &cursor);
    xcb_flush(FX->C());
}

void TX11Backend::Present(TNativeWindow w, const TPixelBuffer& buffer, const std::vector<TRect>& dirty)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    if (!win->Frame)
        win->Frame = std::make_unique<TXFrame>();
    FPresenter->Present(w, *win->Frame, FScale, buffer, dirty);
}

void TX11Backend::Raise(TNativeWindow w)
{
    if (!Live(w))
        return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(FX->C(), w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    if (FX->HasWindowManager() && !Find(w)->Popup)
        AskWindowManager(FX->C(), FX->Root(), w, FX->Atom(aNetActiveWindow),
                         {kEwmhSourceNormal, XCB_CURRENT_TIME, XCB_NONE});
    xcb_flush(FX->C());
}

void TX11Backend::Focus(TNativeWindow w)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    if (win->Viewable)
        SetFocus(w);
    else
        win->FocusWanted = true;  // X refuses the focus to a window not shown yet
}

void TX11Backend::SetFocus(uint32_t window)
{
    xcb_set_input_focus(FX->C(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    if (FX->HasWindowManager())
        AskWindowManager(FX->C(), FX->Root(), window, FX->Atom(aNetActiveWindow),
                         {kEwmhSourceNormal, XCB_CURRENT_TIME, XCB_NONE});
    xcb_flush(FX->C());
}

// The small windows stay above the one they belong to, as dialogs that
// hold its input: transient for it, and modal.
void TX11Backend::SetModalOwner(TNativeWindow w, TNativeWindow owner)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    xcb_connection_t* c = FX->C();
    SetAtoms(c, w, FX->Atom(aNetWmWindowType),
             {FX->Atom(owner ? aNetWmWindowTypeDialog : aNetWmWindowTypeNormal)});
    if (owner)
        SetProperty32(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, &owner, 1);
    else
        xcb_delete_property(c, w, XCB_ATOM_WM_TRANSIENT_FOR);
    // Before it is shown the state is a property; after, the window
    // manager is asked to change it.
    const xcb_atom_t modal = FX->Atom(aNetWmStateModal);
    if (win->Viewable && FX->HasWindowManager())
        AskWindowManager(c, FX->Root(), w, FX->Atom(aNetWmState),
                         {owner ? kEwmhStateAdd : kEwmhStateRemove, modal, XCB_ATOM_NONE, kEwmhSourceNormal});
    else
        SetProperty32(c, w, FX->Atom(aNetWmState), XCB_ATOM_ATOM, &modal, owner ? 1 : 0);
    xcb_flush(c);
}

// A popup (a menu) is no business of the window manager's: override-
// redirect, so it is neither framed, nor placed, nor given the focus, and
// it shows at once where it is asked. Its type and owner are for the
// compositors and tools that look; the input hint says the owner keeps the
// keyboard.
void TX11Backend::SetPopup(TNativeWindow w, TNativeWindow owner)
{
    TWindow* win = Live(w);
    if (!win)
        return;
    xcb_connection_t* c = FX->C();
    const uint32_t overrideRedirect = 1;
    xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    win->Popup = true;
    SetAtoms(c, w, FX->Atom(aNetWmWindowType), {FX->Atom(aNetWmWindowTypePopupMenu)});
    if (owner)
        SetProperty32(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, &owner, 1);
    SetInputHint(c, w, false);
    xcb_flush(c);
}

}  // namespace nuv
