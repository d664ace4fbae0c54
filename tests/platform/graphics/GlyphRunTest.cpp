// A laid-out name on a high-density screen: the present draws it again
// from the glyphs the layout chose (reading order, fallback fonts), at the
// screen's size, where the layout put them.
#include "platform/graphics/GlyphRun.h"

#include <gtest/gtest.h>

#include "platform/backend/DisplayScale.h"
#include "platform/graphics/Bitmap.h"
#include "support/OtherScripts.h"
#include "support/TextBitmaps.h"

namespace nuv::testing {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 24;

// Each letter alone, twice the size, at twice its place, inside twice the
// text's box: the present of the name drawn at scale 1 must show the same.
void ExpectDrawnAgainFromItsGlyphs(const std::string& text, const std::vector<std::string>& shown)
{
    TBitmap small;
    small.SetSize(kWidth, kHeight);
    small.Pixels().KeepsTextRuns = true;
    Stripes(small, 1);
    UseFont(small.Canvas(), -11);
    small.Canvas()->TextOut(5, 3, text);
    const TTextLayout layout(*small.Canvas()->Font(), text);
    ASSERT_EQ(layout.Glyphs().size(), shown.size());

    TBitmap big;
    big.SetSize(kWidth * 2, kHeight * 2);
    Stripes(big, 2);
    UseFont(big.Canvas(), -22);
    const TRect box{10, 6, 10 + 2 * layout.Width(), 6 + 2 * layout.Face()->Height()};
    const int top = 2 * (3 + layout.Face()->Ascent()) - FontFaceFor(*big.Canvas()->Font())->Ascent();
    for (size_t i = 0; i < shown.size(); ++i)
        big.Canvas()->TextRect(box, 2 * (5 + layout.Glyphs()[i].X), top, shown[i]);

    TPixelBuffer present;
    present.Resize(kWidth * 2, kHeight * 2);
    TDisplayScale(2).Present(small.Pixels(), small.Pixels().BoundsRect(), present.Pixels.data(), present.Width,
                             present.Width, present.Height);
    EXPECT_TRUE(present.Pixels == big.Pixels().Pixels);
}

TEST(LaidOutRun, IsDrawnAgainAtTheScaledSizeInReadingOrder)
{
    ExpectDrawnAgainFromItsGlyphs(kHebrewName, {"\xD7\x94", "\xD7\xA8", kShin});
}

TEST(LaidOutRun, IsDrawnAgainAtTheScaledSizeWithALetterOfAnotherFont)
{
    const TForeignChar foreign = CharOnlyAnotherFontHas();
    if (foreign.Utf8.empty())
        GTEST_SKIP() << "no installed font has a letter DejaVu Sans lacks";
    ExpectDrawnAgainFromItsGlyphs("Li " + foreign.Utf8, {"L", "i", " ", foreign.Utf8});
}

}  // namespace
}  // namespace nuv::testing
