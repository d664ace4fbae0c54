#pragma once
// TX11Backend: the desktop on X11 over one xcb connection, one of the two
// desktops beside the Wayland one (wayland/). Windows are borderless, take
// their outline from the X SHAPE extension and present dirty rectangles
// from the back buffer (X11Present.h); keys go through xkbcommon in the
// keyboard unit both desktops share (X11Keyboard.h, xkb/); cursors come
// from the cursor theme (X11Cursors.h); sound and game controllers are
// SDL2's (sdl/), and the loop turns in the turn both desktops share
// (EventQueue.h, EventWait.h). Its files follow the connection's concerns:
// X11Connection.h (the connection and what start-up asks of it),
// X11Backend.cpp (start, scale, screen, sound), X11Window.cpp (windows and
// what the window manager is told of them), X11Outline.cpp, X11Input.cpp
// (events read for the loop's turn, the pointer).
#include <bitset>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/DisplayScale.h"

namespace nuv {

class TEventQueue;
class TEventWait;
class TSdlAudio;
class TSdlControllers;
class TXConnection;
class TXCursors;
class TXFrame;
class TXKeyboard;
class TXPresenter;

class TX11Backend : public TBackend {
public:
    // Raises ENoDisplay when DISPLAY names no X server the game can draw
    // on. Windows are NUVBRIKKO_SCALE (or the desktop's scale) times larger
    // than asked; every position in and out stays in logical pixels.
    TX11Backend();
    ~TX11Backend() override;

    TNativeWindow CreateWindow(const TRect& bounds, const std::string& title) override;
    void DestroyWindow(TNativeWindow w) override;
    void SetBounds(TNativeWindow w, const TRect& bounds) override;
    void SetVisible(TNativeWindow w, bool visible) override;
    void SetTitle(TNativeWindow w, const std::string& title) override;
    void SetIcon(TNativeWindow w, const TPixelBuffer& icon) override;
    void SetCursor(TNativeWindow w, TCursorShape shape) override;
    void SetOutline(TNativeWindow w, const std::vector<TRect>& rects) override;
    void Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty) override;
    bool RedrawsText() const override;
    void FitScale(TPoint logicalWindow) override;
    void Raise(TNativeWindow w) override;
    void Focus(TNativeWindow w) override;
    void SetModalOwner(TNativeWindow w, TNativeWindow owner) override;
    void SetPopup(TNativeWindow w, TNativeWindow owner) override;
    void GrabPointer(TNativeWindow w) override;
    bool HoldsPointer(TNativeWindow w) override;
    bool NextEvent(TBackendEvent& event, int timeoutMs) override;
    void Wake() override;
    TPoint ScreenSize() override;
    TPoint CursorPos() override;
    void SetCapture(bool captured) override;
    int64_t Now() const override;
    TAudioOutput* Audio() override;
    void FirstFrameShown() override;
    int ExitStatus() const override;

    // Starts reading game controllers before one is seen (SDL's virtual
    // controllers can only be attached once it runs). False without SDL.
    bool StartGameControllers();

private:
    // The native window's id is the X window's.
    struct TWindow {
        TRect Bounds;                  // logical, as last asked or reported
        std::unique_ptr<TXFrame> Frame;  // the native-size frame at larger scales
        bool Viewable = false;         // mapped, as far as X has told
        bool FocusWanted = false;      // asked before X had mapped it
        bool Gone = false;             // another client destroyed it
        uint32_t Parent = 0;           // the root, or a window manager's frame
        TCursorShape Cursor = csArrow;
        bool Popup = false;            // override-redirect: no window manager
    };
    TWindow* Find(TNativeWindow w);
    // Find, but null for a window that is no more.
    TWindow* Live(TNativeWindow w);
    void SetProperties(uint32_t window, const TRect& native, const std::string& title);
    void SetFocus(uint32_t window);
    // An active grab of the pointer reported to window; false when another
    // client keeps it.
    bool TakePointer(uint32_t window);
    void ReadEvents();
    void Translate(const void* xcbEvent);
    void Push(TBackendEvent event);

    std::unique_ptr<TXConnection> FX;
    std::unique_ptr<TEventWait> FWait;
    std::unique_ptr<TEventQueue> FEvents;  // translated, not handed out yet
    std::unique_ptr<TXPresenter> FPresenter;
    std::unique_ptr<TXKeyboard> FKeyboard;
    std::unique_ptr<TXCursors> FCursors;
    std::unique_ptr<TSdlAudio> FAudio;
    std::unique_ptr<TSdlControllers> FControllers;
    TDisplayScale FScale;
    std::map<TNativeWindow, TWindow> FWindows;
    TNativeWindow FPressed = 0;          // where the last button went down
    std::bitset<256> FKeysDown;          // key codes pressed and not yet released here
    TNativeWindow FFocusIn = 0;          // the window the focus last came to
    TNativeWindow FGrab = 0;             // the popup holding the pointer
    TPoint FRootSize;                    // native
    uint8_t FShmCompletion = 0;
};

}  // namespace nuv
