// The name box with names in other scripts: the caret and the selection
// stand where the text shows, and the arrows go the way it shows.
#include "platform/forms/Edit.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontCache.h"
#include "platform/rtl/VirtualKeys.h"
#include "support/FormsFixture.h"
#include "support/OtherScripts.h"

namespace nuv::testing {
namespace {

// Where the edit draws the start of unscrolled text, in its client area.
constexpr int kTextLeft = 3;
constexpr int kLeft = 10;
constexpr int kTop = 10;

class EditTest : public FormsTest {
protected:
    EditTest()
    {
        Form = NewForm();
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        // As the name window has it.
        Edit->SetBounds(kLeft, kTop, 145, 28);
        Edit->Font()->SetName("MS Sans Serif");
        Edit->Font()->SetHeight(-16);
        Edit->SetParentFont(false);
        Edit->SetFocus();
        Measure.Canvas()->Font()->Assign(Edit->Font());
    }

    int Width(const std::string& text) { return Measure.Canvas()->TextWidth(text); }

    // The edit's client columns whose pixels match: the caret's, ink from
    // the text's top to its bottom; the selection's, any of its colour.
    std::vector<int> Columns(bool caret)
    {
        App->ProcessMessages();
        const TPixelBuffer& buffer = Form->BackBuffer()->Buffer;
        const TPixel ink = ColorToPixel(Edit->Font()->Color());
        const TPixel highlight = ColorToPixel(clHighlight);
        const int textHeight = FontFaceFor(*Edit->Font())->Height();
        std::vector<int> columns;
        for (int x = 2; x < Edit->Width() - 2; ++x) {
            int inked = 0;
            int highlighted = 0;
            for (int y = 2; y < Edit->Height() - 2; ++y) {
                inked += buffer.Row(kTop + y)[kLeft + x] == ink;
                highlighted += buffer.Row(kTop + y)[kLeft + x] == highlight;
            }
            if (caret ? inked >= textHeight : highlighted > 0)
                columns.push_back(x);
        }
        return columns;
    }

    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TBitmap Measure{1, 1};
};

struct TStroke {
    uint16_t Key;
    unsigned Shift = 0;
};

TEST_F(EditTest, TheCaretStandsAndMovesWhereTheTextShows)
{
    const std::string he = "\xD7\x94";  // Sarah's last letter, shown leftmost
    struct Case {
        const char* What;
        std::string Text;
        std::vector<uint16_t> Keys;
        int SelStart;
        std::string LeftOfCaret;  // what shows left of the caret
    };
    const Case cases[] = {
        {"Latin, at the end", "Ann", {}, 3, "Ann"},
        {"Latin, home", "Ann", {VK_HOME}, 0, ""},
        {"Latin, one right", "Ann", {VK_HOME, VK_RIGHT}, 1, "A"},
        {"Hebrew, at the end", kHebrewName, {}, 6, ""},
        {"Hebrew, home", kHebrewName, {VK_HOME}, 0, kHebrewName},
        {"Hebrew, right from the end", kHebrewName, {VK_RIGHT}, 4, he},
        {"Hebrew, right and left again", kHebrewName, {VK_RIGHT, VK_LEFT}, 6, ""},
        {"Hebrew, left from home", kHebrewName, {VK_HOME, VK_LEFT}, 2, kHebrewName.substr(2)},
        {"Latin then Hebrew, at the end", kMixedName, {}, 11, "Olli "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Edit->SetText("");
        Backend->Type(c.Text);
        for (uint16_t key : c.Keys)
            Backend->Key(key);
        App->ProcessMessages();
        EXPECT_EQ(Edit->SelStart(), c.SelStart);
        EXPECT_EQ(Columns(true), std::vector<int>{kTextLeft + Width(c.LeftOfCaret)});
    }
}

// "Olli " and Sarah; "i", the space and the shin selected show as two
// pieces: after "Oll", and at the right end where the Hebrew begins. The
// caret, after the shin, covers the shin's first column on the left.
TEST_F(EditTest, ASelectionAcrossDirectionsShowsInPieces)
{
    Edit->SetText(kMixedName);
    Edit->SetSelStart(3);
    Edit->SetSelLength(4);
    std::vector<int> expected;
    for (int x = Width("Oll"); x < Width("Olli "); ++x)
        expected.push_back(kTextLeft + x);
    for (int x = Width(kMixedName) - Width(kShin) + 1; x < Width(kMixedName); ++x)
        expected.push_back(kTextLeft + x);
    EXPECT_EQ(Columns(false), expected);
}

TEST_F(EditTest, ShiftSelectsAndTypingOrDeletingReplacesTheSelection)
{
    struct Case {
        const char* What;
        std::string Text;
        std::vector<TStroke> Keys;
        std::string Typed;
        std::string Result;
        int SelStart;
        int SelLength;
    };
    const Case cases[] = {
        {"one letter back, replaced", "abc", {{VK_LEFT}, {VK_LEFT, ssShift}}, "X", "aXc", 2, 0},
        {"all, deleted", "abc", {{VK_HOME, ssShift}, {VK_DELETE}}, "", "", 0, 0},
        {"replaced at the length limit", "abcde", {{VK_LEFT, ssShift}}, "Z", "abcdZ", 5, 0},
        {"a Hebrew letter, by its place", kHebrewName, {{VK_RIGHT}, {VK_RIGHT, ssShift}}, "",
         kHebrewName, 2, 2},
        {"... and taken out", kHebrewName, {{VK_RIGHT}, {VK_RIGHT, ssShift}, {VK_BACK}}, "",
         "\xD7\xA9\xD7\x94", 2, 0},
    };
    Edit->SetMaxLength(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Edit->SetText("");
        Edit->SetText(c.Text);
        for (const TStroke& s : c.Keys)
            Backend->Key(s.Key, s.Shift);
        Backend->Type(c.Typed);
        App->ProcessMessages();
        EXPECT_EQ(Edit->Text(), c.Result);
        EXPECT_EQ(Edit->SelStart(), c.SelStart);
        EXPECT_EQ(Edit->SelLength(), c.SelLength);
    }
}

}  // namespace
}  // namespace nuv::testing
