/*
 * Tests the region functions by sampling membership pixel by pixel: Rows turns a region into
 * strings of 'X' and '.', and the shape cases compare those against expected pictures. The
 * round-rect test checks every pixel of many sizes against a centre-in-shape formula and against
 * mirror symmetry. Other tests cover empty shapes, the five combine modes with their result kinds,
 * bounding box and rectangle list queries, copying and offsetting. Each region a test creates is
 * deleted either by an Rgn holder or by an explicit DeleteObject after its checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/Region.h"

using namespace nuv;

namespace {

// Owns a region for the length of a test.
struct Rgn {
    HRGN h;
    explicit Rgn(HRGN region) : h(region) {}
    ~Rgn() { DeleteObject(h); }
    // Copying is deleted so two holders can never delete the same handle.
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
};

// The region's pixels inside `area`, one string per row, 'X' for a member.
std::vector<std::string> Rows(HRGN region, TRect area)
{
    std::vector<std::string> rows;
    // Both loops are half-open, so an area of {0, 0, 5, 4} yields four strings of five characters.
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x)
            row += PtInRegion(region, x, y) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Region, SmallShapesHaveExactRows)
{
    struct Case {
        const char* name;
        HRGN region;
        TRect area;
        Lines rows;
    } cases[] = {
        {"rect", CreateRectRgn(1, 1, 4, 3), {0, 0, 5, 4}, {".....", ".XXX.", ".XXX.", "....."}},
        {"rect given inside out", CreateRectRgn(4, 3, 1, 1), {0, 0, 5, 4}, {".....", ".XXX.", ".XXX.", "....."}},
        {"ellipse 4x4", CreateEllipticRgn(0, 0, 4, 4), {0, 0, 4, 4}, {".XX.", "XXXX", "XXXX", ".XX."}},
        {"ellipse 5x3", CreateEllipticRgn(0, 0, 5, 3), {0, 0, 5, 3}, {".XXX.", "XXXXX", ".XXX."}},
        {"ellipse 7x5 moved",
         CreateEllipticRgnIndirect({10, 20, 17, 25}),
         {10, 20, 17, 25},
         {".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX."}},
        {"ellipse 1x1", CreateEllipticRgn(2, 2, 3, 3), {1, 1, 4, 4}, {"...", ".X.", "..."}},
        {"round rect 8x6 corners 4x4",
         CreateRoundRectRgn(0, 0, 8, 6, 4, 4),
         {0, 0, 8, 6},
         {".XXXXXX.", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", ".XXXXXX."}},
        {"round rect 10x7 corners 6x6",
         CreateRoundRectRgn(0, 0, 10, 7, 6, 6),
         {0, 0, 10, 7},
         {".XXXXXXXX.", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", "XXXXXXXXXX", ".XXXXXXXX."}},
        {"round rect as a 9x9 circle",
         CreateRoundRectRgn(0, 0, 9, 9, 20, 20),
         {0, 0, 9, 9},
         {"..XXXXX..", ".XXXXXXX.", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", "XXXXXXXXX", ".XXXXXXX.",
          "..XXXXX.."}},
        {"round rect without corners", CreateRoundRectRgn(0, 0, 3, 2, 0, 5), {0, 0, 3, 2}, {"XXX", "XXX"}},
    };
    // The inside-out rectangle expects the same rows as (1,1)-(4,3), so swapped corners mean the
    // same rectangle; a 20x20 corner in a 9x9 box gives a circle, and a zero corner width gives a
    // plain rectangle.
    for (auto& c : cases) {
        EXPECT_EQ(Rows(c.region, c.area), c.rows) << c.name;
        // EXPECT_EQ does not return on failure, so every case's region is still deleted.
        DeleteObject(c.region);
    }
}

// Every pixel whose centre lies inside the shape, and no other: checked pixel by
// pixel in doubled integer units against the row-wise construction.
TEST(Region, RoundRectsFollowTheCentreRuleAndAreSymmetric)
{
    for (int w = 1; w <= 13; ++w)
        for (int h = 1; h <= 11; ++h)
            for (int ew : {1, 4, 7, w})
                for (int eh : {2, 5, h}) {
                    // Corner sizes larger than the box are clamped to it, which is what the sweep
                    // over w and h exercises.
                    int cw = std::min(ew, w), ch = std::min(eh, h);
                    // The box sits at (3,5) rather than the origin, so an offset mistake would
                    // show up.
                    Rgn rgn(CreateRoundRectRgn(3, 5, 3 + w, 5 + h, ew, eh));
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            // In doubled units the pixel centre lies |2x+1-w| from the box centre;
                            // subtracting the straight part w-cw leaves the distance into the
                            // corner ellipse, or zero along the straight edge.
                            long qx = std::max(0, std::abs(2 * x + 1 - w) - (w - cw));
                            long qy = std::max(0, std::abs(2 * y + 1 - h) - (h - ch));
                            // (qx/cw)^2 + (qy/ch)^2 <= 1, multiplied through by cw*cw*ch*ch to
                            // stay in integers; for 8x6 with 4x4 corners, pixel (0,0) gives qx=3,
                            // qy=3, 288 > 256, so outside, while (1,0) gives 160 <= 256, inside.
                            bool inside = qx * qx * ch * ch + qy * qy * cw * cw <= long(cw) * cw * ch * ch;
                            ASSERT_EQ(PtInRegion(rgn.h, 3 + x, 5 + y) == TRUE, inside)
                                << w << "x" << h << " corner " << ew << "x" << eh << " at " << x << "," << y;
                            // Left-right and top-bottom mirror images of each pixel must agree.
                            ASSERT_EQ(PtInRegion(rgn.h, 3 + x, 5 + y), PtInRegion(rgn.h, 3 + w - 1 - x, 5 + y));
                            ASSERT_EQ(PtInRegion(rgn.h, 3 + x, 5 + y), PtInRegion(rgn.h, 3 + x, 5 + h - 1 - y));
                        }
                }
}

TEST(Region, EmptyShapes)
{
    // Zero width, zero height, a point-sized round rect, and a list of a zero-width rectangle and
    // one with left past right; the last must stay empty, so the list form does not swap corners.
    for (HRGN r : {CreateRectRgn(5, 5, 5, 9), CreateEllipticRgn(0, 0, 7, 0), CreateRoundRectRgn(2, 2, 2, 2, 5, 5),
                   CreateRegionFromRects({{0, 0, 0, 4}, {3, 3, 2, 9}})}) {
        // The box starts non-empty to show that GetRgnBox overwrites it with an empty rectangle.
        TRect box{1, 1, 2, 2};
        EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
        EXPECT_EQ(box, TRect{});
        EXPECT_TRUE(GetRgnRects(r).empty());
        DeleteObject(r);
    }
}

TEST(Region, CombineModes)
{
    // a = (0,0)-(4,2), b = (2,0)-(6,2): four columns each, two shared.
    struct Case {
        int mode;
        // The expected kind: XOR leaves two separate pieces, hence COMPLEXREGION, and RGN_COPY
        // yields the first operand alone.
        int kind;
        const char* row;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, "..XX.."},
        {RGN_OR, SIMPLEREGION, "XXXXXX"},
        {RGN_DIFF, SIMPLEREGION, "XX...."},
        {RGN_XOR, COMPLEXREGION, "XX..XX"},
        {RGN_COPY, SIMPLEREGION, "XXXX.."},
    };
    for (const Case& c : cases) {
        // Fresh operands each pass, because the in-place call below overwrites a.
        Rgn a(CreateRectRgn(0, 0, 4, 2)), b(CreateRectRgn(2, 0, 6, 2)), dest(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(dest.h, a.h, b.h, c.mode), c.kind) << c.mode;
        EXPECT_EQ(Rows(dest.h, {0, 0, 6, 2}), (Lines{c.row, c.row})) << c.mode;
        // The destination may be one of the operands.
        EXPECT_EQ(CombineRgn(a.h, a.h, b.h, c.mode), c.kind) << c.mode;
        // The in-place result must equal the one written to a separate destination.
        EXPECT_TRUE(EqualRgn(a.h, dest.h)) << c.mode;
    }
    Rgn a(CreateRectRgn(0, 0, 1, 1));
    // A null second operand fails even for RGN_OR, an unknown mode fails, and a region minus
    // itself is empty.
    EXPECT_EQ(CombineRgn(a.h, a.h, nullptr, RGN_OR), ERROR_REGION);
    EXPECT_EQ(CombineRgn(a.h, a.h, a.h, 99), ERROR_REGION);
    EXPECT_EQ(CombineRgn(a.h, a.h, a.h, RGN_DIFF), NULLREGION);
}

TEST(Region, QueriesAndOffset)
{
    // Two touching rectangles on adjacent rows plus a distant one, so the box (0,0)-(11,11) covers
    // far more than the region.
    Rgn r(CreateRegionFromRects({{0, 0, 4, 1}, {1, 1, 3, 2}, {10, 10, 11, 11}}));
    EXPECT_TRUE(PtInRegion(r.h, 3, 0));
    EXPECT_FALSE(PtInRegion(r.h, 4, 0));  // right edge exclusive
    EXPECT_FALSE(PtInRegion(r.h, 1, 2));  // bottom edge exclusive
    TRect box;
    EXPECT_EQ(GetRgnBox(r.h, &box), COMPLEXREGION);
    EXPECT_EQ(box, (TRect{0, 0, 11, 11}));
    EXPECT_EQ(GetRgnRects(r.h), (std::vector<TRect>{{0, 0, 4, 1}, {1, 1, 3, 2}, {10, 10, 11, 11}}));

    Rgn copy(CopyRgn(r.h));
    EXPECT_TRUE(EqualRgn(copy.h, r.h));
    // Offsetting keeps the kind; the corner (0,0) moves to (-5,7) and the cell at (10,10) to
    // (5,17).
    EXPECT_EQ(OffsetRgn(copy.h, -5, 7), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(copy.h, r.h));
    EXPECT_TRUE(PtInRegion(copy.h, -5, 7));
    EXPECT_TRUE(PtInRegion(copy.h, 5, 17));
    EXPECT_FALSE(PtInRegion(copy.h, 0, 0));
}
