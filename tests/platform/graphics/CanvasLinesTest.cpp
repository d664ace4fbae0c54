/*
 * Draws lines and arcs on a 7x6 bitmap that SetUp fills white with a black pen, then reads them
 * back with Drawn, where 'X' marks a black pixel. The tests pin down that LineTo omits its end
 * point and moves the pen, how diagonal and steep lines step, and that Arc runs counter-clockwise
 * between radials, drawing the whole ellipse when they match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"

using namespace nuv;

namespace {

using Lines = std::vector<std::string>;

struct CanvasLines : ::testing::Test {
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();

    void SetUp() override
    {
        bitmap.SetSize(7, 6);
        canvas->FillRect({0, 0, 7, 6});  // white brush
        canvas->Pen()->SetColor(clBlack);
    }
    // The drawn pixels in the top-left w x h block.
    Lines Drawn(int w, int h)
    {
        Lines rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x)
                row += canvas->Pixel(x, y) == clBlack ? 'X' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

}  // namespace

TEST_F(CanvasLines, LineToLeavesOutItsEndPointAndMovesThePen)
{
    canvas->MoveTo(1, 1);
    canvas->LineTo(5, 1);
    EXPECT_EQ(canvas->PenPos(), Point(5, 1));
    canvas->LineTo(5, 4);
    canvas->LineTo(1, 4);
    // Each side starts where the previous one stopped, so the closed outline has every corner
    // drawn once.
    canvas->LineTo(1, 1);
    EXPECT_EQ(Drawn(7, 6), (Lines{".......", ".XXXXX.", ".X...X.", ".X...X.", ".XXXXX.", "......."}));
}

TEST_F(CanvasLines, DiagonalAndSteepLines)
{
    canvas->MoveTo(0, 0);
    canvas->LineTo(3, 3);
    canvas->MoveTo(6, 5);
    canvas->LineTo(5, 1);
    // The steep line from (6,5) holds x=6 for y 5 and 4 and x=5 for y 3 and 2, stopping before its
    // end (5,1).
    EXPECT_EQ(Drawn(7, 6), (Lines{"X......", ".X.....", "..X..X.", ".....X.", "......X", "......X"}));
}

TEST_F(CanvasLines, ArcRunsCounterClockwiseBetweenRadials)
{
    // Upper-left half of the circle in (0,0)-(5,5), from the top-right corner's
    // radial to the bottom-left corner's.
    canvas->Arc(0, 0, 5, 5, 4, 0, 0, 4);
    EXPECT_EQ(Drawn(5, 5), (Lines{".XXX.", "X....", "X....", "X....", "....."}));
    // The other half completes the ring without drawing a pixel twice.
    canvas->Pen()->SetColor(clRed);
    canvas->Arc(0, 0, 5, 5, 0, 4, 4, 0);
    // Unchanged black rows show the red half overdrew none of the first half's pixels.
    EXPECT_EQ(Drawn(5, 5), (Lines{".XXX.", "X....", "X....", "X....", "....."}));
    for (auto [x, y] : {std::pair{4, 1}, {4, 2}, {4, 3}, {1, 4}, {2, 4}, {3, 4}})
        EXPECT_EQ(canvas->Pixel(x, y), clRed) << x << "," << y;
    // The bottom-left corner pixel (0,4) lies on neither half.
    EXPECT_EQ(canvas->Pixel(0, 4), clWhite);
}

TEST_F(CanvasLines, ArcWithEqualRadialsDrawsTheWholeEllipse)
{
    // Identical start and end radials give the full ellipse in (1,1)-(7,5), right and bottom
    // exclusive.
    canvas->Arc(1, 1, 7, 5, 7, 3, 7, 3);
    EXPECT_EQ(Drawn(7, 6), (Lines{".......", "..XXXX.", ".X....X", ".X....X", "..XXXX.", "......."}));
}
