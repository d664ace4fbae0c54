#pragma once
// TWaylandBackend: the desktop on Wayland, natively. Windows are
// xdg-shell toplevels (the small windows with their parent set) and
// popups (the menu, with a grab, and hints), each a surface that shows
// ARGB8888 shared-memory buffers whose alpha is the outline, with the same
// outline as input region (WaylandPresent.h). A Wayland window never
// learns where it is on the screen: each has a virtual origin, the place
// the forms last asked for, and pointer positions are that origin plus the
// position in the surface; popups are placed relative to their owner's
// origin, and the skin's drag asks the compositor for its own move. The
// buffer scale follows the outputs the surface is on (WaylandOutputs.h),
// or the compositor's fractional scale through a viewport. Keys go through
// the shared xkb unit, with the keymap the compositor sends and the
// repeat made here. Sound and game controllers are SDL2's, as on X11.
// Files by concern: WaylandBackend.cpp (start, screen, audio),
// WaylandWindow.cpp (toplevels, popups, surfaces), WaylandPresent,
// WaylandInput.cpp (seat, pointer, events read for the loop's turn),
// WaylandKeyboard, WaylandCursors, WaylandOutputs, WaylandConnection.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/EventWait.h"

struct wl_surface;
struct wl_output;
struct wl_pointer;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;
struct wl_surface_listener;
struct wl_seat_listener;
struct wl_pointer_listener;
struct xdg_surface_listener;
struct xdg_toplevel_listener;
struct xdg_popup_listener;
struct zxdg_toplevel_decoration_v1_listener;
struct wp_fractional_scale_v1_listener;

namespace nuv {

class TEventQueue;
class TSdlAudio;
class TSdlControllers;
class TWlConnection;
class TWlCursors;
class TWlKeyboard;
class TWlPresenter;

class TWaylandBackend : public TBackend {
public:
    // Raises ENoDisplay when no Wayland compositor answers, or it offers
    // no xdg-shell to show windows with.
    TWaylandBackend();
    ~TWaylandBackend() override;

    TNativeWindow CreateWindow(const TRect& bounds, const std::string& title) override;
    void DestroyWindow(TNativeWindow w) override;
    void SetBounds(TNativeWindow w, const TRect& bounds) override;
    void SetVisible(TNativeWindow w, bool visible) override;
    void SetTitle(TNativeWindow w, const std::string& title) override;
    void SetIcon(TNativeWindow w, const TPixelBuffer& icon) override;
    void SetCursor(TNativeWindow w, TCursorShape shape) override;
    void SetOutline(TNativeWindow w, const std::vector<TRect>& rects) override;
    void Present(TNativeWindow w, const TPixelBuffer& surface, const std::vector<TRect>& dirty) override;
    bool RedrawsText() const override { return true; }
    void Raise(TNativeWindow w) override;
    void Focus(TNativeWindow w) override;
    void SetModalOwner(TNativeWindow w, TNativeWindow owner) override;
    void SetPopup(TNativeWindow w, TNativeWindow owner) override;
    void SetHintOwner(TNativeWindow w, TNativeWindow owner) override;
    void GrabPointer(TNativeWindow w) override;
    bool BeginMove(TNativeWindow w) override;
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
    enum TKind { wkToplevel, wkMenu, wkHint };
    struct TWindow {
        TNativeWindow Id = 0;
        TKind Kind = wkToplevel;
        TRect Bounds;                // logical; its top-left is the virtual origin
        std::string Title;
        TNativeWindow Owner = 0;     // a toplevel's parent, a popup's owner
        bool Shown = false;          // asked to be visible
        bool Configured = false;     // the compositor configured its role
        wl_surface* Surface = nullptr;
        xdg_surface* XdgSurface = nullptr;
        xdg_toplevel* Toplevel = nullptr;
        xdg_popup* Popup = nullptr;
        zxdg_toplevel_decoration_v1* Decoration = nullptr;
        wp_viewport* Viewport = nullptr;
        wp_fractional_scale_v1* Fractional = nullptr;
        std::unique_ptr<TWlPresenter> Presenter;
        std::set<wl_output*> Outputs;  // those the surface is on
        int Preferred120 = 0;          // the fractional scale, in 120ths; 0 until told
        // A popup: where the forms asked for it, and where the compositor
        // put it (slid or flipped to stay on the output), from its owner's origin.
        TPoint Asked;
        TPoint Placed;
        TCursorShape Cursor = csArrow;
        TWaylandBackend* Backend = nullptr;
    };

    // What the compositor tells of windows (WaylandWindow.cpp) and of the
    // seat and pointer (WaylandInput.cpp).
    static const wl_surface_listener kSurfaceListener;
    static const xdg_surface_listener kXdgSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;
    static const xdg_popup_listener kPopupListener;
    static const zxdg_toplevel_decoration_v1_listener kDecorationListener;
    static const wp_fractional_scale_v1_listener kFractionalListener;
    static const wl_seat_listener kSeatListener;
    static const wl_pointer_listener kPointerListener;

    TWindow* Find(TNativeWindow w);
    TWindow* Live(TNativeWindow w);
    TWindow* OfSurface(wl_surface* surface);
    // The toplevel a window belongs to: itself, or its popups' owner.
    TWindow* Root(TWindow* win);
    // Gives the windows shown since the last turn their roles; a popup
    // after its owner, and with the grab asked meanwhile.
    void Realize();
    void MakeToplevel(TWindow& win);
    void AwaitFirstFrames();
    bool MakePopup(TWindow& win);
    void Unmap(TWindow& win);
    void SetInputRegion(TWindow& win, const std::vector<TRect>& rects);
    // The buffer scale of a window from the outputs it is on.
    int ScaleOf(const TWindow& win) const;
    void ScaleChanged(TWindow& win);
    void OutputsChanged(wl_output* gone);
    void Push(TBackendEvent event);
    void ReadEvents();
    void ReportFocus();

    // Seat and pointer (WaylandInput.cpp).
    void StartSeat();
    void StopSeat();
    void SeatCapabilities(uint32_t caps);
    void PointerEnter(uint32_t serial, wl_surface* surface, TPoint local);
    void PointerLeave(wl_surface* surface);
    void PointerMotion(TPoint local);
    // A position in a window, in the forms' coordinates.
    TPoint ScreenPos(const TWindow& win, TPoint local);
    void PointerButton(uint32_t serial, uint32_t button, bool pressed);
    // The pointer has gone far enough from the press for a drag.
    bool PastSlop() const;
    void StartMove();
    void EndMove();
    void ShowCursor();

    std::unique_ptr<TWlConnection> FWl;
    std::unique_ptr<TEventWait> FWait;
    std::unique_ptr<TEventQueue> FEvents;  // translated, not handed out yet
    std::unique_ptr<TWlKeyboard> FKeyboard;
    std::unique_ptr<TWlCursors> FCursors;
    std::unique_ptr<TSdlAudio> FAudio;
    std::unique_ptr<TSdlControllers> FControllers;
    std::map<TNativeWindow, std::unique_ptr<TWindow>> FWindows;
    TNativeWindow FNextId = 1;
    wl_pointer* FPointer = nullptr;
    TNativeWindow FPointerWindow = 0;    // the pointer is over it
    TPoint FPointerLocal;                // in that window's surface
    TPoint FCursorPos;                   // the last position reported
    uint32_t FEnterSerial = 0;           // for the pointer's shape
    uint32_t FPressSerial = 0;           // the last press, for a move
    uint32_t FInputSerial = 0;           // the last press or key, for a grab
    unsigned FButtons = 0;               // held, as TBackendButton bits
    // A move asked at a press starts once the pointer leaves the press's
    // place (a click stays a click); then the compositor moves the window.
    bool FMoveArmed = false;
    bool FMoving = false;
    TBackendButton FMoveButton = bbLeft;
    TNativeWindow FMoveWindow = 0;
    TPoint FPressLocal;                  // where the last press was, in its surface
    TPoint FMoveFrom;                    // the press, in the window's surface
    TNativeWindow FGrab = 0;             // the popup asked to hold the pointer
    TNativeWindow FFocusReported = 0;    // the toplevel told it has the keys
};

}  // namespace nuv
