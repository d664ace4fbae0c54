// Text on high-density screens: a back buffer keeps the text drawn into it,
// and the scaled present draws it again at the screen's size rather than
// enlarging the small glyphs.
#include <gtest/gtest.h>

#include "platform/backend/DisplayScale.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontCache.h"
#include "support/TextBitmaps.h"

namespace nuv::testing {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 24;

class ScaledText : public ::testing::Test {
protected:
    ScaledText()
    {
        Small.SetSize(kWidth, kHeight);
        Small.Pixels().KeepsTextRuns = true;
        Stripes(Small, 1);
        UseFont(Small.Canvas(), -11);
    }
    // The present of all of Small at factor 2.
    TPixelBuffer Present(TRect r = {0, 0, kWidth, kHeight}) const
    {
        TPixelBuffer native;
        native.Resize(kWidth * 2, kHeight * 2);
        TDisplayScale(2).Present(Small.Pixels(), r, native.Pixels.data(), native.Width, native.Width,
                                 native.Height);
        return native;
    }
    // Small's pixels enlarged, as a present without text runs shows them.
    TPixelBuffer Enlarged() const
    {
        TPixelBuffer plain = Small.Pixels();
        plain.TextRuns.clear();
        TPixelBuffer native;
        native.Resize(kWidth * 2, kHeight * 2);
        TDisplayScale(2).Present(plain, plain.BoundsRect(), native.Pixels.data(), native.Width, native.Width,
                                 native.Height);
        return native;
    }
    TBitmap Small;
};

TEST_F(ScaledText, IsDrawnAtTheScaledSizeOnTheEnlargedBackground)
{
    TFontFace* small = FontFaceFor(*Small.Canvas()->Font());
    const int advance = small->Glyph(U'A').Advance;
    const int ascent = small->Ascent();
    Small.Canvas()->TextOut(5, 3, "Ag");
    ASSERT_EQ(Small.Pixels().TextRuns.size(), 1u);

    // The same characters drawn one by one with a font twice the height at
    // twice the pen positions and baseline, onto the enlarged background.
    TBitmap big;
    big.SetSize(kWidth * 2, kHeight * 2);
    Stripes(big, 2);
    UseFont(big.Canvas(), -22);
    const int bigAscent = FontFaceFor(*big.Canvas()->Font())->Ascent();
    big.Canvas()->TextOut(10, 2 * (3 + ascent) - bigAscent, "A");
    big.Canvas()->TextOut(2 * (5 + advance), 2 * (3 + ascent) - bigAscent, "g");

    TPixelBuffer shown = Present();
    EXPECT_EQ(shown.Pixels, big.Pixels().Pixels);
    EXPECT_NE(shown.Pixels, Enlarged().Pixels);
}

TEST_F(ScaledText, DrawingOverTheTextLeavesOnlyTheEnlargedPixels)
{
    Small.Canvas()->TextOut(5, 3, "Ag");
    Small.Canvas()->Brush()->SetStyle(bsSolid);
    Small.Canvas()->Brush()->SetColor(clWhite);
    Small.Canvas()->FillRect(Rect(0, 0, 12, kHeight));  // over the A only
    ASSERT_EQ(Small.Pixels().TextRuns.size(), 1u);
    TPixelBuffer shown = Present();
    TPixelBuffer enlarged = Enlarged();
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(shown.Row(y)[x], enlarged.Row(y)[x]) << x << "," << y;
    EXPECT_NE(shown.Pixels, enlarged.Pixels);  // the g is still drawn large

    Small.Canvas()->FillRect(Rect(0, 0, kWidth, kHeight));
    EXPECT_TRUE(Small.Pixels().TextRuns.empty());
    EXPECT_EQ(Present().Pixels, Enlarged().Pixels);
}

TEST_F(ScaledText, StaysInsideTheClipAndTheDirtyRectangle)
{
    Small.Canvas()->Handle()->Clip = {Rect(0, 0, 10, kHeight)};  // cuts the text after x = 10
    Small.Canvas()->TextOut(5, 3, "WW");
    Small.Canvas()->Handle()->Clip.clear();
    TPixelBuffer shown = Present();
    TPixelBuffer enlarged = Enlarged();
    int differ = 0;
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < shown.Width; ++x)
            if (shown.Row(y)[x] != enlarged.Row(y)[x]) {
                ++differ;
                ASSERT_LT(x, 20) << "text drawn outside its clip at " << x << "," << y;
            }
    EXPECT_GT(differ, 0);

    // A present of a rectangle beside the text writes nothing of it.
    TPixelBuffer beside;
    beside.Resize(kWidth * 2, kHeight * 2, 0xFF00FF00u);
    TDisplayScale(2).Present(Small.Pixels(), Rect(8, 0, kWidth, kHeight), beside.Pixels.data(), beside.Width,
                             beside.Width, beside.Height);
    for (int y = 0; y < beside.Height; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(beside.Row(y)[x], 0xFF00FF00u) << x << "," << y;
}

TEST_F(ScaledText, BuffersThatDoNotKeepRunsAndResizedOnesHaveNone)
{
    Small.Pixels().KeepsTextRuns = false;
    Small.Canvas()->TextOut(5, 3, "A");
    EXPECT_TRUE(Small.Pixels().TextRuns.empty());
    Small.Pixels().KeepsTextRuns = true;
    Small.Canvas()->TextOut(5, 3, "A");
    Small.Pixels().Resize(kWidth, kHeight);
    EXPECT_TRUE(Small.Pixels().TextRuns.empty());
}

}  // namespace
}  // namespace nuv::testing
