/*
 * Builds pixman regions from rectangles, ellipses and rounded rectangles, and wraps pixman's set
 * operations behind handle functions. Curved shapes become boxes one pixel row at a time through
 * RoundRectRow, which canvas arcs share, and runs of rows with the same span are merged before
 * pixman gets them. Each creator returns a new region object, empty when the shape is empty.
 * Combining and offsetting report the result as NULLREGION, SIMPLEREGION or COMPLEXREGION by its
 * box count.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/EllipseSpans.h"

// The set algebra is pixman's; this file only turns shapes into boxes.
namespace nuv {

namespace {

pixman_box32_t Box(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

int Complexity(const pixman_region32_t* region)
{
    int n = pixman_region32_n_rects(region);
    // Zero boxes is an empty region, one box a plain rectangle, and any more is complex.
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN FromBoxes(const std::vector<pixman_box32_t>& boxes)
{
    auto* rgn = new TRegionObject;
    // Without boxes the region stays as the constructor initialised it: empty.
    if (!boxes.empty())
        pixman_region32_init_rects(&rgn->Region, boxes.data(), static_cast<int>(boxes.size()));
    return rgn;
}

// Boxes of a rounded rectangle; rows with equal spans are merged into one box.
std::vector<pixman_box32_t> RoundRectBoxes(TRect r, int ew, int eh)
{
    std::vector<pixman_box32_t> boxes;
    for (int row = 0; row < r.Height(); ++row) {
        TSpan span = RoundRectRow(r.Width(), r.Height(), ew, eh, row);
        if (span.Empty())
            continue;
        int y = r.Top + row, x1 = r.Left + span.First, x2 = r.Left + span.Last + 1;
        pixman_box32_t* last = boxes.empty() ? nullptr : &boxes.back();
        // Merges only when the previous box has the same columns and ends exactly at this row;
        // e.g. the straight sides of a rounded rectangle, rows 3 to 5 all spanning x 10 to 50,
        // become one box 10,3 to 50,6. A skipped empty row breaks the run, since y2 no longer
        // meets y.
        if (last && last->x1 == x1 && last->x2 == x2 && last->y2 == y)
            last->y2 = y + 1;
        else
            boxes.push_back(Box(x1, y, x2, y + 1));
    }
    return boxes;
}

TRect Normalized(int left, int top, int right, int bottom)
{
    // Swaps reversed corners, so (10, 20, 0, 0) becomes (0, 0, 10, 20) rather than an empty
    // rectangle.
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    TRect r = Normalized(left, top, right, bottom);
    auto* rgn = new TRegionObject;
    // An empty rectangle leaves the region empty instead of passing pixman a zero or negative
    // size.
    if (!r.IsEmpty())
        pixman_region32_init_rect(&rgn->Region, r.Left, r.Top, unsigned(r.Width()), unsigned(r.Height()));
    return rgn;
}

HRGN CreateRectRgnIndirect(const TRect& rect) { return CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom); }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    TRect r = Normalized(left, top, right, bottom);
    if (r.IsEmpty())
        return new TRegionObject;
    return FromBoxes(RoundRectBoxes(r, r.Width(), r.Height()));
}

HRGN CreateEllipticRgnIndirect(const TRect& rect)
{
    return CreateEllipticRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    TRect r = Normalized(left, top, right, bottom);
    // Negative ellipse sizes count as positive, and neither may exceed the box; e.g. ellipseWidth
    // -30 on a 20-wide box gives ew 20.
    int ew = std::min(std::abs(ellipseWidth), r.Width());
    int eh = std::min(std::abs(ellipseHeight), r.Height());
    // A zero ellipse dimension means square corners, so the plain rectangle is returned.
    if (r.IsEmpty() || ew == 0 || eh == 0)
        return CreateRectRgnIndirect(r);
    return FromBoxes(RoundRectBoxes(r, ew, eh));
}

HRGN CreateRegionFromRects(const std::vector<TRect>& rects)
{
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const TRect& r : rects)
        if (!r.IsEmpty())
            boxes.push_back(Box(r.Left, r.Top, r.Right, r.Bottom));
    return FromBoxes(boxes);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    // Only RGN_COPY may go without a second source.
    if (!dest || !src1 || (!src2 && mode != RGN_COPY))
        return ERROR_REGION;
    pixman_region32_t* d = &dest->Region;
    pixman_region32_t* a = &src1->Region;
    pixman_region32_t* b = src2 ? &src2->Region : nullptr;
    bool ok = true;
    switch (mode) {
    case RGN_AND: ok = pixman_region32_intersect(d, a, b); break;
    case RGN_OR: ok = pixman_region32_union(d, a, b); break;
    case RGN_DIFF: ok = pixman_region32_subtract(d, a, b); break;
    case RGN_COPY: ok = pixman_region32_copy(d, a); break;
    case RGN_XOR: {
        // (a - b) | (b - a), through temporaries since dest may be a or b.
        pixman_region32_t ab, ba;
        pixman_region32_init(&ab);
        pixman_region32_init(&ba);
        ok = pixman_region32_subtract(&ab, a, b) && pixman_region32_subtract(&ba, b, a) &&
             pixman_region32_union(d, &ab, &ba);
        pixman_region32_fini(&ab);
        pixman_region32_fini(&ba);
        break;
    }
    // An unknown mode returns before dest is touched.
    default: return ERROR_REGION;
    }
    // pixman signals an allocation failure by returning false.
    return ok ? Complexity(d) : ERROR_REGION;
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    return region && pixman_region32_contains_point(&region->Region, x, y, nullptr) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    return a && b && pixman_region32_equal(&a->Region, &b->Region) ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    if (!region)
        return ERROR_REGION;
    pixman_region32_translate(&region->Region, dx, dy);
    return Complexity(&region->Region);
}

int GetRgnBox(HRGN region, TRect* box)
{
    if (!region || !box)
        return ERROR_REGION;
    int kind = Complexity(&region->Region);
    // For an empty region the box is set to all zeros rather than taken from the extents.
    const pixman_box32_t* e = pixman_region32_extents(&region->Region);
    *box = kind == NULLREGION ? TRect{} : TRect{e->x1, e->y1, e->x2, e->y2};
    return kind;
}

std::vector<TRect> GetRgnRects(HRGN region)
{
    std::vector<TRect> rects;
    if (!region)
        return rects;
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region->Region, &n);
    rects.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        rects.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return rects;
}

HRGN CopyRgn(HRGN region)
{
    // A null source still yields a new, empty region, which the caller deletes like any other.
    auto* copy = new TRegionObject;
    if (region)
        pixman_region32_copy(&copy->Region, &region->Region);
    return copy;
}

}  // namespace nuv
