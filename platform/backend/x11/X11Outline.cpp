// The window's outline: its shape in X (SHAPE extension), the union of
// rectangles of the skin's opaque parts, grown by the scale like the rest.
#include <xcb/shape.h>

#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Connection.h"

namespace nuv {

void TX11Backend::SetOutline(TNativeWindow w, const std::vector<TRect>& rects)
{
    // Without SHAPE the window stays a rectangle; asking would end the
    // connection with an unknown request.
    if (!Live(w) || !FX->HasShape())
        return;
    xcb_connection_t* c = FX->C();
    if (rects.empty()) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> xr;
        xr.reserve(rects.size());
        for (const TRect& r : FScale.ToNative(rects))
            if (!r.IsEmpty())
                xr.push_back({static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top),
                              static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height())});
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             static_cast<uint32_t>(xr.size()), xr.data());
    }
    xcb_flush(c);
}

}  // namespace nuv
