#pragma once
// THeadlessBackend: windows as off-screen surfaces, input injected by tests
// in screen coordinates, time from a virtual clock. When the loop would
// wait, the clock jumps ahead by the wait instead, so timers fire at once and
// in order; a wait without limit and without input raises instead of hanging.
// Its audio output plays nothing and records what it was asked to play.
#include <deque>
#include <functional>
#include <map>

#include "platform/backend/Backend.h"
#include "platform/backend/headless/NullAudio.h"
#include "platform/backend/headless/VirtualClock.h"

namespace nuv {

class THeadlessBackend : public TBackend {
public:
    struct TWindow {
        TRect Bounds;
        bool Visible = false;
        std::string Title;
        TCursorShape Cursor = csArrow;
        std::vector<TRect> Outline;  // window coordinates; empty: the whole window
        TPixelBuffer Screen;         // what was presented
        TNativeWindow ModalOwner = 0;
        bool Popup = false;  // shown without taking the focus
        TNativeWindow PopupOwner = 0;
        int Presents = 0;
        bool HasIcon = false;
    };

    explicit THeadlessBackend(TPoint screen = {1280, 1024});

    TNativeWindow CreateWindow(const TRect& bounds, const std::string& title) override;
    void DestroyWindow(TNativeWindow w) override;
    void SetBounds(TNativeWindow w, const TRect& bounds) override;
    void SetVisible(TNativeWindow w, bool visible) override;
    void SetTitle(TNativeWindow w, const std::string& title) override;
    void SetIcon(TNativeWindow w, const TPixelBuffer& icon) override;
    void SetCursor(TNativeWindow w, TCursorShape shape) override;
    void SetOutline(TNativeWindow w, const std::vector<TRect>& rects) override;
    void Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty) override;
    void Raise(TNativeWindow w) override;
    void Focus(TNativeWindow w) override;
    void SetModalOwner(TNativeWindow w, TNativeWindow owner) override;
    void SetPopup(TNativeWindow w, TNativeWindow owner) override;
    void GrabPointer(TNativeWindow w) override { FGrab = FWindows.count(w) && !FGrabsRefused ? w : 0; }
    bool HoldsPointer(TNativeWindow w) override { return w && FGrab == w; }
    bool NextEvent(TBackendEvent& event, int timeoutMs) override;
    void Wake() override {}
    TPoint ScreenSize() override { return FScreen; }
    TPoint CursorPos() override { return FCursor; }
    void SetCapture(bool captured) override { FCaptured = captured; }
    int64_t Now() const override { return FClock.Now(); }
    TNullAudio* Audio() override { return &FAudio; }

    // Input, as a user would give it. Mouse events go to the top window under
    // the point (through outlines), or to the capturing window; while a
    // popup holds the pointer, those over no window go to the popup.
    void KeyDown(int key, unsigned shift = 0);
    void KeyUp(int key, unsigned shift = 0);
    void Key(int key, unsigned shift = 0) { KeyDown(key, shift); KeyUp(key, shift); }
    void Type(const std::string& text);
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, TBackendButton button = bbLeft);
    void MouseUp(int x, int y, TBackendButton button = bbLeft);
    void Click(int x, int y) { MouseDown(x, y); MouseUp(x, y); }
    void CloseWindow(TNativeWindow w);
    // Another program destroys the window, as an X client may.
    void DestroyFromOutside(TNativeWindow w);
    // Another program takes the keyboard: keys go nowhere until Focus.
    void FocusElsewhere();
    // A game controller's input (a TControllerInput and its value), as
    // beController events of controller 0.
    void Controller(int input, int value);

    // Called when the loop would wait without limit; it may inject input.
    std::function<void()> OnIdle;

    const TWindow* Window(TNativeWindow w) const;
    TNativeWindow FocusedWindow() const { return FFocus; }
    // Presented colour at a screen point of the topmost window there.
    TColor ScreenPixel(int x, int y) const;
    TNativeWindow WindowAt(TPoint p) const;
    TVirtualClock& Clock() { return FClock; }
    bool Captured() const { return FCaptured; }
    // The popup holding the pointer, 0 for none.
    TNativeWindow Grab() const { return FGrab; }
    // Another program holds the pointer (true) or lets it go: grabs fail
    // meanwhile. A grab held already stays.
    void RefuseGrabs(bool refused) { FGrabsRefused = refused; }

private:
    void Post(TBackendEvent e) { FQueue.push_back(std::move(e)); }
    void PostMouse(TBackendEventKind kind, TPoint p, TBackendButton button);

    TVirtualClock FClock;
    TNullAudio FAudio{FClock};
    TPoint FScreen;
    TPoint FCursor;
    std::map<TNativeWindow, TWindow> FWindows;
    std::vector<TNativeWindow> FZOrder;  // bottom first
    std::deque<TBackendEvent> FQueue;
    TNativeWindow FNextId = 1;
    TNativeWindow FFocus = 0;
    TNativeWindow FPointerWindow = 0;
    TNativeWindow FPressWindow = 0;
    bool FCaptured = false;
    TNativeWindow FGrab = 0;
    bool FGrabsRefused = false;
    unsigned FButtons = 0;
};

}  // namespace nuv
