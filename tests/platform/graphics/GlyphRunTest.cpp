// A laid-out name on a high-density screen: the present draws it again
// from the glyphs the layout chose (reading order, fallback fonts), at the
// screen's size, where the layout put them.
#include "platform/graphics/GlyphRun.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/backend/DisplayScale.h"
#include "platform/graphics/Bitmap.h"
#include "support/OtherScripts.h"
#include "support/TextBitmaps.h"

namespace nuv::testing {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 24;

TEST(LaidOutRun, IsDrawnAgainAtTheScaledSizeFromItsOwnGlyphs)
{
    const TForeignChar foreign = CharOnlyAnotherFontHas();
    struct Name {
        const char* What;
        std::string Text;
        std::vector<std::string> Shown;  // its letters, left to right
    };
    const Name names[] = {
        {"Hebrew", kHebrewName, {"\xD7\x94", "\xD7\xA8", kShin}},
        {"a letter of another font", "Li " + foreign.Utf8, {"L", "i", " ", foreign.Utf8}},
    };
    for (const Name& name : names) {
        SCOPED_TRACE(name.What);
        if (foreign.Utf8.empty() && name.Shown.back().empty()) {
            std::printf("[  SKIPPED ] %s: no installed font has a letter DejaVu Sans lacks\n", name.What);
            continue;
        }
        TBitmap small;
        small.SetSize(kWidth, kHeight);
        small.Pixels().KeepsTextRuns = true;
        Stripes(small, 1);
        UseFont(small.Canvas(), -11);
        small.Canvas()->TextOut(5, 3, name.Text);
        const TTextLayout layout(*small.Canvas()->Font(), name.Text);
        ASSERT_EQ(layout.Glyphs().size(), name.Shown.size());

        // Each letter alone, twice the size, at twice its place, inside
        // twice the text's box.
        TBitmap big;
        big.SetSize(kWidth * 2, kHeight * 2);
        Stripes(big, 2);
        UseFont(big.Canvas(), -22);
        const TRect box{10, 6, 10 + 2 * layout.Width(), 6 + 2 * layout.Face()->Height()};
        const int top = 2 * (3 + layout.Face()->Ascent()) - FontFaceFor(*big.Canvas()->Font())->Ascent();
        for (size_t i = 0; i < name.Shown.size(); ++i)
            big.Canvas()->TextRect(box, 2 * (5 + layout.Glyphs()[i].X), top, name.Shown[i]);

        TPixelBuffer shown;
        shown.Resize(kWidth * 2, kHeight * 2);
        TDisplayScale(2).Present(small.Pixels(), small.Pixels().BoundsRect(), shown.Pixels.data(), shown.Width,
                                 shown.Width, shown.Height);
        EXPECT_TRUE(shown.Pixels == big.Pixels().Pixels);
    }
}

}  // namespace
}  // namespace nuv::testing
