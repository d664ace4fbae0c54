/*
 * Checks canvas drawing against known pixels: Rectangle's pen outline and brush fill with
 * exclusive right and bottom edges, CopyRect and FillRect clipped to the target bitmap, and an
 * image list that leaves masked pixels of the target untouched.
 */
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

using namespace nuv;

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrushExcludingRightAndBottom)
{
    TBitmap bitmap(6, 5);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 6, 5});
    c->Pen()->SetColor(clRed);
    c->Brush()->SetColor(clBlue);
    c->Rectangle(1, 1, 5, 4);
    EXPECT_EQ(c->Pixel(1, 1), clRed);
    EXPECT_EQ(c->Pixel(4, 3), clRed);
    EXPECT_EQ(c->Pixel(2, 2), clBlue);
    EXPECT_EQ(c->Pixel(5, 2), clWhite);
    EXPECT_EQ(c->Pixel(2, 4), clWhite);
}

TEST(Canvas, CopyRectAndClippingStayInsideTheTarget)
{
    TBitmap source(4, 4), target(3, 3);
    source.Canvas()->Brush()->SetColor(clLime);
    source.Canvas()->FillRect({0, 0, 4, 4});
    target.Canvas()->Brush()->SetColor(clBlack);
    target.Canvas()->FillRect({0, 0, 3, 3});
    // The destination reaches past the 3x3 target, so only (1,1)-(3,3) of it lands.
    target.Canvas()->CopyRect({1, 1, 5, 5}, source.Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clLime);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect({-10, -10, 100, 100});  // clipped, not out of bounds
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clRed);
    // A pixel outside the bitmap reads as clNone.
    EXPECT_EQ(target.Canvas()->Pixel(3, 3), clNone);
}

TEST(ImageList, DrawLeavesMaskedPixelsAlone)
{
    TImageList list(nullptr);
    list.SetWidth(2);
    list.SetHeight(1);
    TPixelBuffer pixels;
    pixels.Resize(2, 1, ColorToPixel(clYellow));
    // The mask {0, 1} hides the second pixel, and the first image added gets index 0.
    EXPECT_EQ(list.AddPixels(pixels, {0, 1}), 0);
    TBitmap target(2, 1);
    target.Canvas()->Brush()->SetColor(clNavy);
    target.Canvas()->FillRect({0, 0, 2, 1});
    list.Draw(target.Canvas(), 0, 0, 0);
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clYellow);
    EXPECT_EQ(target.Canvas()->Pixel(1, 0), clNavy);
    list.Draw(target.Canvas(), 0, 0, 5);  // no such image: nothing happens
}
