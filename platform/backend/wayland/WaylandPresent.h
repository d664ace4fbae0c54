#pragma once
// TWlPresenter: what one window's surface shows. Two ARGB8888 buffers in
// shared memory, each drawn into only after the compositor released it;
// a present copies only what changed since that buffer was last drawn (the
// rectangles given, and those it missed while the other one was shown),
// scaled to the window's buffer scale, with alpha 0 outside the outline.
// Drawing is done at once, into the next buffer; showing it follows the
// compositor: after the first configure, and one commit per frame
// callback (a present while a frame is pending draws into the same next
// buffer, shown when the frame is done). Nothing is drawn or committed
// while nothing changes. All commits of the surface go through it, so a
// new buffer scale always comes with a buffer of the new size.
#include <wayland-client.h>

#include <memory>
#include <vector>

#include "platform/backend/DisplayScale.h"
#include "platform/backend/OutlineAlpha.h"
#include "platform/gdi/PixelBuffer.h"

struct wp_viewport;

namespace nuv {

class TWlConnection;

class TWlPresenter {
public:
    // viewport is the surface's (null without the viewporter): with it the
    // buffer is drawn at the scale given and brought to the window's
    // logical size by the compositor, and the buffer scale stays 1.
    TWlPresenter(TWlConnection& wl, wl_surface* surface, wp_viewport* viewport);
    ~TWlPresenter();
    TWlPresenter(const TWlPresenter&) = delete;
    TWlPresenter& operator=(const TWlPresenter&) = delete;

    // source is the window's back buffer, read again until the window goes
    // or another is given; dirty in its (logical) pixels.
    void Present(const TPixelBuffer& source, const std::vector<TRect>& dirty);
    // The scale to draw at; everything is drawn again when it changes.
    void SetScale(int factor);
    int Scale() const { return FScale.Factor(); }
    // The window's outline in logical pixels (empty: none): the alpha.
    void SetOutline(const std::vector<TRect>& outline);
    // Whether the surface may show buffers: it has its role and the
    // compositor configured it. Not ready, what was shown is forgotten (an
    // unmapped surface shows nothing): showing it again draws it all.
    void SetReady(bool ready);
    bool Ready() const { return FReady; }
    // True once the compositor has shown a buffer since the surface became
    // ready: the first frame callback has come.
    bool FrameShown() const { return FFrameShown; }
    // Commits the surface's other state (input region, sizes): with the
    // next buffer when it may be shown now, else on its own.
    void Commit();

private:
    struct TBuffer {
        TWlPresenter* Owner = nullptr;
        wl_buffer* Buffer = nullptr;
        TPixel* Pixels = nullptr;
        size_t Bytes = 0;
        bool Busy = false;         // the compositor holds it
        bool Retired = false;      // of an older size: goes once released
        std::vector<TRect> Stale;  // logical: drawn since this one was
    };
    static const wl_buffer_listener kBufferListener;
    static const wl_callback_listener kFrameListener;

    // Two new buffers of the size, the old ones let go as they are released.
    bool Allocate(int width, int height);
    std::unique_ptr<TBuffer> NewBuffer(int width, int height);
    static void Destroy(TBuffer* buffer);
    void Released(TBuffer* buffer);
    // Every pixel is to be drawn again.
    void OweAll();
    // Draws what is owed into the next buffer, then shows it when it may.
    void Update();
    void Draw();
    void Show();

    TWlConnection& FWl;
    wl_surface* FSurface;
    wp_viewport* FViewport;
    TDisplayScale FScale;
    int FCommittedScale = 1;
    TPoint FCommittedSize;           // logical, for the viewport
    const TPixelBuffer* FSource = nullptr;
    std::vector<TRect> FOwed;        // logical: not drawn yet (no buffer was free)
    TBuffer* FNext = nullptr;        // drawn into, not shown yet
    std::vector<TRect> FNextDamage;  // logical: changed in it since the last shown
    std::vector<TRect> FOutline;     // logical
    TOutlineAlpha FAlpha;            // the outline at the buffers' size
    std::unique_ptr<TBuffer> FBuffers[2];
    std::vector<std::unique_ptr<TBuffer>> FRetired;
    int FWidth = 0;                  // native, of the buffers
    int FHeight = 0;
    wl_callback* FFrame = nullptr;   // a frame is pending
    bool FReady = false;
    bool FFrameShown = false;
};

}  // namespace nuv
