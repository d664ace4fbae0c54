/*
 * Keeps each window as a record in FWindows under an id, with FZOrder listing ids from the bottom,
 * and turns test input into TBackendEvents queued in FQueue for NextEvent to hand out in order.
 * Mouse input picks its target through WindowAt, which honours outlines, and through the press,
 * capture and grab state that PostMouse keeps. A focus change posts a beFocus for the window
 * losing it, then one with Focused true for the window gaining it. When the queue is empty,
 * NextEvent moves the virtual clock forward instead of waiting.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {
TBackendEvent Event(TBackendEventKind kind, TNativeWindow window)
{
    TBackendEvent e;
    e.Kind = kind;
    e.Window = window;
    return e;
}
}  // namespace

THeadlessBackend::THeadlessBackend(TPoint screen) : FScreen(screen) {}

TNativeWindow THeadlessBackend::CreateWindow(const TRect& bounds, const std::string& title)
{
    // FNextId only grows, so a destroyed id is never handed out again and 0 stays free to mean no
    // window.
    TNativeWindow id = FNextId++;
    TWindow& w = FWindows[id];
    w.Bounds = bounds;
    w.Title = title;
    // Screen starts at the window's size so ScreenPixel can read it before any Present. A new
    // window goes on top of FZOrder but stays hidden until SetVisible.
    w.Screen.Resize(bounds.Width(), bounds.Height());
    FZOrder.push_back(id);
    return id;
}

void THeadlessBackend::DestroyWindow(TNativeWindow w)
{
    FWindows.erase(w);
    FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), w), FZOrder.end());
    // Each id field that named the window is reset to 0, so later input never targets an erased
    // window.
    if (FFocus == w)
        FFocus = 0;
    if (FPointerWindow == w)
        FPointerWindow = 0;
    if (FPressWindow == w)
        FPressWindow = 0;
    if (FGrab == w)
        FGrab = 0;
}

void THeadlessBackend::SetBounds(TNativeWindow w, const TRect& bounds)
{
    auto it = FWindows.find(w);
    if (it == FWindows.end())
        return;
    // Only a change of size resizes Screen; a pure move leaves it untouched.
    if (bounds.Width() != it->second.Bounds.Width() || bounds.Height() != it->second.Bounds.Height())
        it->second.Screen.Resize(bounds.Width(), bounds.Height());
    it->second.Bounds = bounds;
}

void THeadlessBackend::SetVisible(TNativeWindow w, bool visible)
{
    auto it = FWindows.find(w);
    // Setting the state the window already has does nothing, so no extra raise or focus event is
    // posted.
    if (it == FWindows.end() || it->second.Visible == visible)
        return;
    it->second.Visible = visible;
    if (visible) {
        Raise(w);
        // A popup is raised but does not take focus. Hiding the focused window leaves nothing
        // focused and posts no beFocus.
        if (!it->second.Popup)
            Focus(w);
    } else if (FFocus == w) {
        FFocus = 0;
    }
}

void THeadlessBackend::SetTitle(TNativeWindow w, const std::string& title)
{
    if (auto it = FWindows.find(w); it != FWindows.end())
        it->second.Title = title;
}

void THeadlessBackend::SetIcon(TNativeWindow w, const TPixelBuffer&)
{
    if (auto it = FWindows.find(w); it != FWindows.end())
        it->second.HasIcon = true;
}

void THeadlessBackend::SetCursor(TNativeWindow w, TCursorShape shape)
{
    if (auto it = FWindows.find(w); it != FWindows.end())
        it->second.Cursor = shape;
}

void THeadlessBackend::SetOutline(TNativeWindow w, const std::vector<TRect>& rects)
{
    if (auto it = FWindows.find(w); it != FWindows.end())
        it->second.Outline = rects;
}

void THeadlessBackend::Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty)
{
    auto it = FWindows.find(w);
    if (it == FWindows.end())
        return;
    TPixelBuffer& screen = it->second.Screen;
    if (screen.Width != surface.Width || screen.Height != surface.Height)
        screen.Resize(surface.Width, surface.Height);
    for (const TRect& d : dirty) {
        // Each dirty rect is clipped to the surface, so on a 100-wide surface a rect spanning
        // columns 90 to 119 copies only columns 90 to 99.
        TRect r = d.Intersect(surface.BoundsRect());
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy_n(surface.Row(y) + r.Left, r.Width(), screen.Row(y) + r.Left);
    }
    ++it->second.Presents;
}

void THeadlessBackend::Raise(TNativeWindow w)
{
    if (!FWindows.count(w))
        return;
    // Moving w to the back of FZOrder puts it on top; raising each window whose ModalOwner is w
    // afterwards keeps those windows above it.
    FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), w), FZOrder.end());
    FZOrder.push_back(w);
    // A modal window stays above its owner.
    for (auto& [id, win] : FWindows)
        if (win.ModalOwner == w)
            Raise(id);
}

void THeadlessBackend::Focus(TNativeWindow w)
{
    if (FWindows.count(w) && FFocus != w) {
        if (FFocus)
            Post(Event(beFocus, FFocus));
        FFocus = w;
        TBackendEvent e = Event(beFocus, w);
        e.Focused = true;
        Post(e);
    }
}

void THeadlessBackend::Controller(int input, int value)
{
    TBackendEvent e;
    e.Kind = beController;
    e.Key = input;
    e.Value = value;
    Post(e);
}

void THeadlessBackend::FocusElsewhere()
{
    // Only the losing event is posted. Because FFocus is then 0, the next Focus posts a gaining
    // event with no second loss.
    if (FFocus)
        Post(Event(beFocus, FFocus));
    FFocus = 0;
}

void THeadlessBackend::SetModalOwner(TNativeWindow w, TNativeWindow owner)
{
    if (auto it = FWindows.find(w); it != FWindows.end()) {
        it->second.ModalOwner = owner;
        if (owner)
            Raise(w);
    }
}

void THeadlessBackend::SetPopup(TNativeWindow w, TNativeWindow owner)
{
    if (auto it = FWindows.find(w); it != FWindows.end()) {
        it->second.Popup = true;
        it->second.PopupOwner = owner;
    }
}

bool THeadlessBackend::NextEvent(TBackendEvent& event, int timeoutMs)
{
    // With an unbounded wait and an empty queue, OnIdle gets one chance to add input before the
    // throw. With a limit, NextEvent(e, 50) at time 100 moves the clock to at least 150, firing
    // due timers, and returns false.
    if (FQueue.empty() && timeoutMs < 0 && OnIdle)
        OnIdle();
    if (FQueue.empty()) {
        if (timeoutMs < 0)
            throw Exception("headless loop would wait for ever: no input and no timer");
        FClock.Advance(timeoutMs);
        return false;
    }
    event = std::move(FQueue.front());
    FQueue.pop_front();
    return true;
}

void THeadlessBackend::KeyDown(int key, unsigned shift)
{
    TBackendEvent e = Event(beKeyDown, FFocus);
    e.Key = key;
    e.Shift = shift;
    Post(e);
}

void THeadlessBackend::KeyUp(int key, unsigned shift)
{
    TBackendEvent e = Event(beKeyUp, FFocus);
    e.Key = key;
    e.Shift = shift;
    Post(e);
}

void THeadlessBackend::Type(const std::string& text)
{
    TBackendEvent e = Event(beText, FFocus);
    e.Text = text;
    Post(e);
}

TNativeWindow THeadlessBackend::WindowAt(TPoint p) const
{
    // Searches from the top down. The point is made window-relative before the outline test: for a
    // window at (100,50) with outline {0,0,10,10}, (105,55) becomes (5,5) and hits, while (120,55)
    // falls through to the windows below.
    for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
        const TWindow& w = FWindows.at(*it);
        if (!w.Visible || !w.Bounds.Contains(p))
            continue;
        TPoint local{p.X - w.Bounds.Left, p.Y - w.Bounds.Top};
        if (w.Outline.empty() ||
            std::any_of(w.Outline.begin(), w.Outline.end(), [&](const TRect& r) { return r.Contains(local); }))
            return *it;
    }
    return 0;
}

void THeadlessBackend::PostMouse(TBackendEventKind kind, TPoint p, TBackendButton button)
{
    FCursor = p;
    TNativeWindow under = WindowAt(p);
    // While captured or while any button is held, events go to the window where the first button
    // went down. A grab overrides this: points over a window go to that window, and all other
    // points go to the grab window.
    TNativeWindow target = (FCaptured || FButtons) && FPressWindow ? FPressWindow : under;
    // A grab's owner events: the program's windows hear their own, the
    // popup hears the rest of the screen.
    if (FGrab)
        target = under ? under : FGrab;
    if (FPointerWindow && FPointerWindow != under && FPointerWindow != target)
        Post(Event(beMouseLeave, FPointerWindow));
    FPointerWindow = under;
    // With no target the event is dropped, but FCursor and FPointerWindow are still updated.
    if (target) {
        TBackendEvent e = Event(kind, target);
        e.Button = button;
        e.Pos = p;
        Post(e);
    }
}

void THeadlessBackend::MouseMove(int x, int y) { PostMouse(beMouseMove, {x, y}, bbLeft); }

void THeadlessBackend::MouseDown(int x, int y, TBackendButton button)
{
    // FButtons holds one bit per button, so only the first press picks the press window. MouseUp
    // clears its bit after posting, so the release still reaches that window.
    if (!FButtons)
        FPressWindow = WindowAt({x, y});
    FButtons |= 1u << button;
    PostMouse(beMouseDown, {x, y}, button);
}

void THeadlessBackend::MouseUp(int x, int y, TBackendButton button)
{
    PostMouse(beMouseUp, {x, y}, button);
    FButtons &= ~(1u << button);
    if (!FButtons)
        FPressWindow = 0;
}

// Only an event is posted; the window stays in FWindows until the program calls DestroyWindow.
void THeadlessBackend::CloseWindow(TNativeWindow w) { Post(Event(beClose, w)); }

void THeadlessBackend::DestroyFromOutside(TNativeWindow w) { Post(Event(beDestroyed, w)); }

const THeadlessBackend::TWindow* THeadlessBackend::Window(TNativeWindow w) const
{
    auto it = FWindows.find(w);
    return it == FWindows.end() ? nullptr : &it->second;
}

TColor THeadlessBackend::ScreenPixel(int x, int y) const
{
    // Uses the same outline-aware hit test as the mouse, so a point outside every outline reads
    // clNone.
    TNativeWindow id = WindowAt({x, y});
    if (!id)
        return clNone;
    const TWindow& w = FWindows.at(id);
    return PixelToColor(w.Screen.Row(y - w.Bounds.Top)[x - w.Bounds.Left]);
}

}  // namespace nuv
