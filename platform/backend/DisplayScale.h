#pragma once
// TDisplayScale: the mapping between the program's logical pixels and a
// desktop's native pixels at an integer factor. Windows, outlines and
// presents grow by the factor; pointer positions shrink by it.
#include <vector>

#include "platform/gdi/PixelBuffer.h"

namespace nuv {

enum TScaleFilter {
    sfNearest,  // each pixel becomes a factor x factor block: exact, crisp
    sfSmooth,   // bilinear: softer edges on the painted curves, blurs small shapes
};

class TDisplayScale {
public:
    explicit TDisplayScale(int factor = 1, TScaleFilter filter = sfNearest);

    int Factor() const { return FFactor; }
    TScaleFilter Filter() const { return FFilter; }

    TRect ToNative(const TRect& r) const;
    TPoint ToNative(TPoint p) const;
    std::vector<TRect> ToNative(const std::vector<TRect>& rects) const;
    // Rounds towards minus infinity, so every native pixel of a logical
    // pixel's block maps back to it, also left of or above the screen's origin.
    TPoint ToLogical(TPoint native) const;

    // Draws the logical rectangle r of src scaled into dst, a native image of
    // dstWidth x dstHeight pixels whose rows are dstStride pixels apart; text
    // that src keeps as runs is drawn again at the native size. Returns the
    // native rectangle written (clipped to both images).
    TRect Present(const TPixelBuffer& src, const TRect& r, TPixel* dst, int dstStride, int dstWidth,
                  int dstHeight) const;

private:
    void PresentText(const TTextRun& run, const TRect& r, TPixel* dst, int dstStride, const TRect& native) const;

    int FFactor;
    TScaleFilter FFilter;
};

}  // namespace nuv
