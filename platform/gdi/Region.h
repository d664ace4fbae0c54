#pragma once
// Window regions: sets of pixels made of rectangles, ellipses and rounded
// rectangles, combined with set operations. Right and bottom edges are
// exclusive. A region is a GDI object: DeleteObject frees it, except once it
// has been handed to a window, which owns it from then on.
#include <pixman.h>

#include <vector>

#include "platform/gdi/Gdi.h"

namespace nuv {

// A pixman region: banded rectangles, as the X server keeps them.
struct TRegionObject : TGdiObject {
    pixman_region32_t Region;

    TRegionObject() { pixman_region32_init(&Region); }
    ~TRegionObject() override { pixman_region32_fini(&Region); }
    TRegionObject(const TRegionObject&) = delete;
    TRegionObject& operator=(const TRegionObject&) = delete;
};
using HRGN = TRegionObject*;

// CombineRgn modes and results.
enum { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect& rect);
HRGN CreateEllipticRgnIndirect(const TRect& rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
// Builds a region from a list of rectangles (used for picture outlines).
HRGN CreateRegionFromRects(const std::vector<TRect>& rects);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, TRect* box);
// The region as disjoint rectangles, in bands from top to bottom.
std::vector<TRect> GetRgnRects(HRGN region);
HRGN CopyRgn(HRGN region);

}  // namespace nuv
