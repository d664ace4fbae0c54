#include "platform/backend/x11/X11Present.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>

namespace nuv {

TXFrame::~TXFrame() { Release(); }

void TXFrame::Release()
{
    if (FShared) {
        xcb_shm_detach(FC, FSegment);
        shmdt(FShared);
    }
    FShared = nullptr;
    FSegment = 0;
    FOwn = {};
    Busy = false;
}

void TXFrame::Resize(TXConnection& x, int width, int height, bool share)
{
    Release();
    FC = x.C();
    FWidth = width;
    FHeight = height;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(TPixel);
    if (share && bytes > 0) {
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* at = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (at != reinterpret_cast<void*>(-1)) {
            xcb_shm_seg_t segment = xcb_generate_id(FC);
            // Asked and answered at once: a server on another machine
            // cannot reach our memory and refuses.
            xcb_generic_error_t* error =
                xcb_request_check(FC, xcb_shm_attach_checked(FC, segment, static_cast<uint32_t>(id), 0));
            if (!error) {
                FShared = static_cast<TPixel*>(at);
                FSegment = segment;
            } else {
                std::free(error);
                shmdt(at);
            }
        }
        // Marked for removal now: it goes when both sides have let it go,
        // also when the program ends without a word.
        if (id >= 0)
            shmctl(id, IPC_RMID, nullptr);
    }
    if (!FShared)
        FOwn.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
}

TXPresenter::~TXPresenter()
{
    if (FGc && !FX.Lost())
        xcb_free_gc(FX.C(), FGc);
}

xcb_gcontext_t TXPresenter::Gc()
{
    if (!FGc) {
        FGc = xcb_generate_id(FX.C());
        const uint32_t noExposures = 0;
        xcb_create_gc(FX.C(), FGc, FX.Root(), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    return FGc;
}

bool TXPresenter::SharesMemory()
{
    if (FShm < 0)
        FShm = FX.HasShm() ? 1 : 0;
    return FShm == 1;
}

uint8_t TXPresenter::CompletionEvent()
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(FX.C(), &xcb_shm_id);
    return ext && ext->present ? static_cast<uint8_t>(ext->first_event + XCB_SHM_COMPLETION) : 0;
}

void TXPresenter::Put(xcb_window_t window, const TPixel* rows, int width, int x, int y, int height)
{
    // A request's length counts four-byte units; its header takes six. The
    // server reads a request whole into a buffer grown for it and given
    // back after: puts no longer than the core protocol allows (the size
    // the server states at connection), even where big requests are on,
    // keep that buffer small and its memory warm, so that the first frame
    // is not held up by the server's fresh pages.
    const uint32_t units = xcb_get_setup(FX.C())->maximum_request_length;
    const int perPut = std::max(1, static_cast<int>((units - 6) / static_cast<uint32_t>(width)));
    for (int done = 0; done < height; done += perPut) {
        const int n = std::min(perPut, height - done);
        xcb_put_image(FX.C(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, Gc(), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y + done), 0,
                      FX.Screen().root_depth, static_cast<uint32_t>(width) * static_cast<uint32_t>(n) * 4,
                      reinterpret_cast<const uint8_t*>(rows + static_cast<size_t>(done) * static_cast<size_t>(width)));
    }
}

void TXPresenter::Present(xcb_window_t window, TXFrame& frame, const TDisplayScale& scale,
                          const TPixelBuffer& buffer, const std::vector<TRect>& dirty)
{
    if (buffer.Pixels.empty())
        return;
    std::vector<TRect> rects;
    int width = buffer.Width;
    int height = buffer.Height;
    const TPixel* pixels = buffer.Pixels.data();
    if (scale.Factor() == 1) {
        for (const TRect& d : dirty)
            if (TRect r = d.Intersect(buffer.BoundsRect()); !r.IsEmpty())
                rects.push_back(r);
    } else {
        width *= scale.Factor();
        height *= scale.Factor();
        if (frame.Width() != width || frame.Height() != height) {
            frame.Resize(FX, width, height, SharesMemory());
            if (!frame.Segment())
                FShm = 0;
        }
        // The server reads a shared frame while it carries out the put;
        // one round trip makes sure it has before we draw over it.
        if (frame.Busy)
            std::free(xcb_get_input_focus_reply(FX.C(), xcb_get_input_focus(FX.C()), nullptr));
        frame.Busy = false;
        for (const TRect& d : dirty)
            if (TRect r = scale.Present(buffer, d, frame.Pixels(), width, width, height); !r.IsEmpty())
                rects.push_back(r);
        pixels = frame.Pixels();
    }
    const bool shared = scale.Factor() > 1 && frame.Segment();
    for (size_t i = 0; i < rects.size(); ++i) {
        const TRect& r = rects[i];
        if (shared) {
            xcb_shm_put_image(FX.C(), window, Gc(), static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                              static_cast<uint16_t>(r.Left), static_cast<uint16_t>(r.Top),
                              static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height()),
                              static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top), FX.Screen().root_depth,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, i + 1 == rects.size(), frame.Segment(), 0);
            frame.Busy = true;
        } else if (r.Width() == width) {
            // Whole rows lie one after another already.
            Put(window, pixels + static_cast<size_t>(r.Top) * static_cast<size_t>(width), width, 0, r.Top,
                r.Height());
        } else {
            // Narrower ones are packed first: a request carries one block.
            FPacked.resize(static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()));
            for (int y = r.Top; y < r.Bottom; ++y)
                std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + r.Left, r.Width(),
                            FPacked.data() + static_cast<size_t>(y - r.Top) * static_cast<size_t>(r.Width()));
            Put(window, FPacked.data(), r.Width(), r.Left, r.Top, r.Height());
        }
    }
    xcb_flush(FX.C());
}

}  // namespace nuv
