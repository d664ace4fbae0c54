#pragma once
// TXPresenter: puts a window's dirty rectangles into X. At scale 1 the
// pixels go straight from the back buffer; at larger scales they are
// scaled into one native-size frame per window, kept in memory shared with
// the server (MIT-SHM) where it has it and runs on this machine, so a
// present sends rectangles, not pixels.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <vector>

#include "platform/backend/DisplayScale.h"
#include "platform/backend/x11/X11Connection.h"

namespace nuv {

// A window's native-size frame.
class TXFrame {
public:
    TXFrame() = default;
    ~TXFrame();
    TXFrame(const TXFrame&) = delete;
    TXFrame& operator=(const TXFrame&) = delete;

    TPixel* Pixels() { return FShared ? FShared : FOwn.data(); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Makes it width x height, shared with the server when it can be.
    void Resize(TXConnection& x, int width, int height, bool share);
    xcb_shm_seg_t Segment() const { return FSegment; }
    // The server may still read a shared frame until it says it is done.
    bool Busy = false;

private:
    void Release();

    xcb_connection_t* FC = nullptr;
    std::vector<TPixel> FOwn;
    TPixel* FShared = nullptr;
    xcb_shm_seg_t FSegment = 0;
    int FWidth = 0;
    int FHeight = 0;
};

class TXPresenter {
public:
    explicit TXPresenter(TXConnection& x) : FX(x) {}
    ~TXPresenter();

    void Present(xcb_window_t window, TXFrame& frame, const TDisplayScale& scale, const TPixelBuffer& buffer,
                 const std::vector<TRect>& dirty);
    // The completion event of shared puts, for the event loop to recognise.
    uint8_t CompletionEvent();
    // The loop idles: the packing buffer can go.
    void Idle() { FPacked = {}; }

private:
    xcb_gcontext_t Gc();
    bool SharesMemory();
    // Puts height rows of a width-pixel image at (x, y), split so that no
    // request exceeds what the server takes.
    void Put(xcb_window_t window, const TPixel* rows, int width, int x, int y, int height);

    TXConnection& FX;
    xcb_gcontext_t FGc = 0;
    int FShm = -1;  // not asked yet
    std::vector<TPixel> FPacked;  // a narrow rectangle's rows, kept while the loop is busy
};

}  // namespace nuv
