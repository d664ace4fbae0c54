// The image label: which glyph lands in which cell.
#include "controls/NuvImageLabel.h"

#include <gtest/gtest.h>

#include "assets/Assets.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

// Builds a 200×60 lime form with a 90×17 label at (20, 10) drawing from Digits, which the form
// owns; Reference is a separate copy of the same glyphs, so matching still works after a test
// deletes Digits.
class NuvImageLabelTest : public FormsTest {
protected:
    NuvImageLabelTest()
    {
        Form = NewForm(200, 60);
        Form->SetColor(clLime);
        Digits = new TImageList(Form);
        LoadAssetImageList(alDigits, *Digits);
        LoadAssetImageList(alDigits, *Reference);
        Label = new TNuvImageLabel(Form);
        Label->SetParent(Form);
        Label->SetBounds(20, 10, 90, 17);
        Label->SetFontImages(Digits);
        Label->SetImageCharSet("0123456789");
        App->ProcessMessages();
    }

    TColor Pixel(int x, int y) const
    {
        TPoint o = Label->WindowOrigin();
        // Reads the form's back buffer, so it sees exactly what was painted, at label-relative
        // coordinates.
        return PixelToColor(Form->BackBuffer()->Buffer.Row(o.Y + y)[o.X + x]);
    }

    // The glyph in the cell at x (-1: the form's colour, nothing drawn).
    int GlyphAt(int x) const
    {
        // Compares the cell with every pixel of each glyph, from row 0, and returns the first
        // glyph index that fits.
        for (int k = 0; k < Reference->Count(); ++k) {
            const TPixelBuffer& glyph = Reference->Image(k);
            bool same = true;
            for (int gy = 0; gy < glyph.Height && same; ++gy)
                for (int gx = 0; gx < glyph.Width && same; ++gx)
                    same = Pixel(x + gx, gy) == PixelToColor(glyph.Row(gy)[gx]);
            if (same)
                return k;
        }
        // No glyph fits: the 10×16 cell must be all lime to count as empty; -2 appears in no
        // expected list, so any stray drawing fails the check.
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < 10; ++gx)
                if (Pixel(x + gx, gy) != clLime)
                    return -2;  // something else
        return -1;
    }

    std::vector<int> Cells(int count) const
    {
        std::vector<int> cells;
        for (int i = 0; i < count; ++i)
            cells.push_back(GlyphAt(10 * i));
        return cells;
    }

    void Show(const std::string& caption, const std::string& charset = "0123456789")
    {
        Label->SetImageCharSet(charset);
        Label->SetCaption(caption);
        App->ProcessMessages();
    }

    TForm* Form;
    TImageList* Digits;
    std::unique_ptr<TImageList> Reference = std::make_unique<TImageList>(nullptr);
    TNuvImageLabel* Label;
};

TEST_F(NuvImageLabelTest, ConstructorFixesSizeAndTransparency)
{
    EXPECT_FALSE(Label->AutoSize());
    EXPECT_TRUE(Label->Transparent());
    EXPECT_TRUE(Label->ParentColor());
    // The cell arithmetic relies on ten glyphs, each 10 pixels wide.
    ASSERT_EQ(Digits->Count(), 10);
    ASSERT_EQ(Digits->Width(), 10);
}

TEST_F(NuvImageLabelTest, AllTenDigitsDrawFromTheirGlyphs)
{
    Label->SetWidth(100);
    Show("0123456789");
    EXPECT_EQ(Cells(10), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Label->Width(), 100) << "the label never sizes itself";
}

TEST_F(NuvImageLabelTest, CaptionsMapToCells)
{
    struct Case {
        const char* caption;
        const char* charset;
        std::vector<int> cells;  // first five cells
    } cases[] = {
        {"0", "0123456789", {0, -1, -1, -1, -1}},
        {"120", "0123456789", {1, 2, 0, -1, -1}},
        {"-5", "0123456789", {-1, 5, -1, -1, -1}},
        {"", "0123456789", {-1, -1, -1, -1, -1}},
        {"a7Zq3", "0123456789", {-1, 7, -1, -1, 3}},
        {"5", "5505", {0, -1, -1, -1, -1}},  // the first occurrence wins
        {"9", "0123456789AB", {9, -1, -1, -1, -1}},
        {"AB1", "0123456789AB", {-1, -1, 1, -1, -1}},  // glyphs the list lacks stay empty
        {"123", "", {-1, -1, -1, -1, -1}},
    };
    // Every caption character takes a cell, drawn or not: in "-5" the '-' is not in the charset,
    // so cell 0 stays empty and 5 lands in cell 1; "A" and "B" map to charset indices 10 and 11,
    // beyond the ten glyphs; an empty charset draws nothing.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        Show(k.caption, k.charset);
        EXPECT_EQ(Cells(5), k.cells);
    }
}

TEST_F(NuvImageLabelTest, LongCaptionIsCutAtTheRightEdge)
{
    // At the fixture's 90-pixel width only nine whole cells fit; the remaining three characters
    // must not spill over, so column 90, just right of the label, stays lime on all 17 rows.
    Show("123456789012");
    EXPECT_EQ(Cells(9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    TPoint o = Label->WindowOrigin();
    for (int y = 0; y < 17; ++y)
        EXPECT_EQ(PixelToColor(Form->BackBuffer()->Buffer.Row(o.Y + y)[o.X + 90]), clLime);
}

TEST_F(NuvImageLabelTest, NoListDrawsNothingAndAFreedListIsForgotten)
{
    Show("42");
    ASSERT_EQ(GlyphAt(0), 4);
    // Digits is freed while the label still points at it; the label drops its pointer, and the
    // repaint must leave plain lime (-1), not an unmatched drawing (-2).
    delete Digits;
    EXPECT_EQ(Label->FontImages(), nullptr);
    Label->Invalidate();
    App->ProcessMessages();
    EXPECT_EQ(GlyphAt(0), -1);
}

}  // namespace
}  // namespace nuv::testing
