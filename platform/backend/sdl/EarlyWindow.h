#pragma once
// TEarlyWindow: a window made over the backend's own xcb connection before
// SDL has connected, so that the first frame need not wait for SDL.
// It can be outlined, shown and painted at once; SDL adopts it when it is
// ready (SDL_CreateWindowFrom), and from then on it is an SDL window like
// the others, except that the X window stays ours: it ends with this
// object, and the window manager's request to close it comes to our
// connection (see IsCloseRequest).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Types.h"

namespace nuv {

class TEarlyWindow {
public:
    // Null when the screen keeps pixels in another format than ours (8-bit
    // red, green and blue in a 32-bit little-endian word), or X refuses.
    // native is in screen pixels; the window is borderless and of fixed size.
    // Asks now what Create will need of the server, so that its answers
    // are there by then.
    static void Prefetch(xcb_connection_t* connection);
    static std::unique_ptr<TEarlyWindow> Create(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                const TRect& native, const std::string& title);
    ~TEarlyWindow();
    TEarlyWindow(const TEarlyWindow&) = delete;
    TEarlyWindow& operator=(const TEarlyWindow&) = delete;

    uint32_t Window() const { return FWindow; }
    // In window pixels; empty: no outline.
    void SetOutline(const std::vector<TRect>& rects);
    void SetIcon(const TPixelBuffer& icon);
    void Show();
    // Puts rects of source (the window's size) into the window.
    void Put(const TPixelBuffer& source, const std::vector<TRect>& rects);
    // Waits until X has carried out everything asked so far: then another
    // connection (SDL's) sees the window as it is.
    void Sync();
    bool IsCloseRequest(const xcb_generic_event_t* event) const;

private:
    TEarlyWindow(xcb_connection_t* connection, uint32_t window, uint8_t depth);
    void Flush();

    xcb_connection_t* FConnection;
    uint32_t FWindow;
    uint32_t FGc = 0;
    uint8_t FDepth;
    uint32_t FProtocols = 0;    // the WM_PROTOCOLS atom
    uint32_t FDeleteWindow = 0; // WM_DELETE_WINDOW
    uint32_t FIconAtom = 0;     // _NET_WM_ICON
};

}  // namespace nuv
