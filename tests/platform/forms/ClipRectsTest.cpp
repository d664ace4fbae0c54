/*
 * Checks IntersectRects against EveryPair, which tries each rectangle of one list against each of
 * the other. The lists come from regions, banded in rows, from an ellipse and a rounded rectangle,
 * and from loose rectangles in no order. Each pairing is tried both ways round, with an empty list
 * and with a strip that only touches the ellipse.
 */
#include <gtest/gtest.h>

#include "platform/forms/ClipRects.h"
#include "platform/gdi/Region.h"

namespace nuv {
namespace {

// Every pair, in a's order and then b's: what IntersectRects must give,
// whether or not b comes in bands.
TRectList EveryPair(const TRectList& a, const TRectList& b)
{
    // Only pairs with a non-empty intersection count, so rectangles that merely touch add nothing.
    TRectList out;
    for (const TRect& r : a)
        for (const TRect& s : b)
            if (TRect i = r.Intersect(s); !i.IsEmpty())
                out.push_back(i);
    return out;
}

TRectList RectsOf(HRGN region)
{
    // The rectangles are copied out before the region is deleted, so the region can go.
    TRectList rects = GetRgnRects(region);
    DeleteObject(region);
    return rects;
}

TEST(ClipRects, IntersectionsAreEveryOverlappingPairBandedOrNot)
{
    const TRectList ellipse = RectsOf(CreateEllipticRgn(1, 2, 386, 418));
    const TRectList roundRect = RectsOf(CreateRoundRectRgn(100, 40, 300, 380, 30, 30));
    const TRectList loose = {{50, 300, 120, 310}, {0, 0, 500, 5}, {200, 100, 210, 400}, {10, 10, 11, 11}};
    struct Case {
        const char* Name;
        TRectList A, B;
    };
    // The last strip ends at y = 2, where the ellipse's box begins, so it only touches the bands
    // and nothing is expected.
    const Case cases[] = {
        {"outline and region", ellipse, roundRect},
        {"region and outline", roundRect, ellipse},
        {"loose rectangles and an outline", loose, ellipse},
        {"an outline and loose rectangles", ellipse, loose},
        {"nothing to meet", ellipse, {}},
        {"a band's edge only touched", {{0, 0, 400, 2}}, ellipse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectRects(c.A, c.B), EveryPair(c.A, c.B)) << c.Name;
}

}  // namespace
}  // namespace nuv
