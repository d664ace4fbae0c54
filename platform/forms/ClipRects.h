#pragma once
// Lists of disjoint rectangles: the visible area of a control, a clip for its
// canvas. Painting is done back to front, so lists stay short except where a
// window region is involved.
#include <vector>

#include "platform/gdi/Types.h"

namespace nuv {

using TRectList = std::vector<TRect>;

TRectList IntersectRects(const TRectList& list, const TRect& rect);
TRectList IntersectRects(const TRectList& a, const TRectList& b);
TRectList SubtractRect(const TRectList& list, const TRect& rect);
TRectList OffsetRects(const TRectList& list, int dx, int dy);
bool RectsContain(const TRectList& list, TPoint p);
TRect BoundingRect(const TRectList& list);

}  // namespace nuv
