#pragma once
// TOutlineAlpha: a window's outline as the alpha of its pixels, for a
// desktop that shapes windows by their transparency (Wayland): opaque
// inside the outline, and nothing at all outside it (premultiplied alpha:
// a transparent pixel is all zero). The outline is kept as the spans of
// each row, so that a dirty rectangle is made right in one pass.
#include <utility>
#include <vector>

#include "platform/gdi/PixelBuffer.h"

namespace nuv {

class TOutlineAlpha {
public:
    // The outline in the pixels of an image width x height; an empty list
    // is no outline (all opaque). Rectangles may overlap.
    void Set(const std::vector<TRect>& outline, int width, int height);
    // Makes the alpha of r (within the image, rows stride pixels apart) right.
    void Apply(TPixel* pixels, int stride, const TRect& r) const;

private:
    bool FShaped = false;
    int FWidth = 0;
    int FHeight = 0;
    // Row y's spans, sorted and apart: FSpans[FRowStart[y]] up to FSpans[FRowStart[y + 1]].
    std::vector<std::pair<int, int>> FSpans;
    std::vector<size_t> FRowStart;
};

}  // namespace nuv
