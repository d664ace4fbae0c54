// Names in any script: shown in reading order, Arabic letters joined, a
// character the font lacks drawn from an installed font that has it, and
// Latin text as fast and as spaced as ever.
#include "platform/graphics/TextLayout.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/graphics/Bitmap.h"
#include "support/OtherScripts.h"

namespace nuv::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 24;
constexpr int kX = 6;
constexpr int kY = 2;

// The name window's font.
const TFont& NameFont()
{
    static const TFont* const font = [] {
        auto* f = new TFont;
        f->SetName("MS Sans Serif");
        f->SetHeight(-16);
        return f;
    }();
    return *font;
}

std::vector<size_t> CharStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        NextCodePoint(text, pos);
    }
    return starts;
}

// Where the layout shows each character of text: [left, right).
std::vector<std::pair<int, int>> CharPlaces(const TTextLayout& layout, const std::string& text)
{
    const std::vector<size_t> starts = CharStarts(text);
    std::vector<std::pair<int, int>> places;
    for (size_t i = 0; i < starts.size(); ++i) {
        auto spans = layout.Spans(starts[i], i + 1 < starts.size() ? starts[i + 1] : text.size());
        places.push_back(spans.size() == 1 ? spans.front() : std::pair{INT_MIN, INT_MIN});
    }
    return places;
}

// The characters of text by their index, left to right as shown.
std::vector<int> ShownOrder(const TTextLayout& layout, const std::string& text)
{
    const auto places = CharPlaces(layout, text);
    std::vector<int> order(places.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return places[a].first < places[b].first; });
    return order;
}

class Page {
public:
    Page() : Bitmap(kWidth, kHeight)
    {
        TCanvas* c = Bitmap.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect({0, 0, kWidth, kHeight});
        c->Font()->Assign(&NameFont());
        c->Brush()->SetStyle(bsClear);
    }
    // Any pixel in columns [from, to) that is not the white page.
    bool InkIn(int from, int to) const
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = std::max(from, 0); x < std::min(to, kWidth); ++x)
                if (Bitmap.ScanLine(y)[x] != ColorToPixel(clWhite))
                    return true;
        return false;
    }
    const std::vector<TPixel>& Pixels() const { return Bitmap.Pixels().Pixels; }

    TBitmap Bitmap;
};

// Glyphs that each show one of text's characters the way the face draws
// it alone; joined letters take other glyphs.
bool OnlyLoneForms(const TTextLayout& layout, const std::string& text)
{
    return std::all_of(layout.Glyphs().begin(), layout.Glyphs().end(), [&](const TLaidGlyph& g) {
        if (!g.Shaped)
            return true;
        for (size_t pos = 0; pos < text.size();)
            if (g.Face->GlyphIndex(NextCodePoint(text, pos)) == g.Id)
                return true;
        return false;
    });
}

struct Name {
    const char* What;
    std::string Text;
    std::vector<int> Order;  // character indices, left to right
    bool Joined;
    char32_t OtherFont;      // a character that comes from another font, or 0
};

// Laid out in reading order, joined or not, with the character another
// font has taken from it; drawn as laid out.
void ExpectLaidOutAndDrawn(const Name& name)
{
    SCOPED_TRACE(name.What);
    const TTextLayout layout(NameFont(), name.Text);
    EXPECT_EQ(ShownOrder(layout, name.Text), name.Order);
    EXPECT_EQ(!OnlyLoneForms(layout, name.Text), name.Joined);
    const bool otherFont = std::any_of(layout.Glyphs().begin(), layout.Glyphs().end(), [&](const TLaidGlyph& g) {
        return g.Face != layout.Face() && g.Shaped && g.Id != 0 && g.Face->GlyphIndex(name.OtherFont) == g.Id;
    });
    EXPECT_EQ(otherFont, name.OtherFont != 0);

    // Drawn as laid out: ink at every letter's place, none past either
    // end, and the same pixels from the text as from its layout.
    Page fromText;
    fromText.Bitmap.Canvas()->TextOut(kX, kY, name.Text);
    for (const auto& [left, right] : CharPlaces(layout, name.Text)) {
        if (right - left > 5) {  // not a space
            EXPECT_TRUE(fromText.InkIn(kX + left, kX + right)) << left;
        }
    }
    EXPECT_FALSE(fromText.InkIn(0, kX - 1));
    EXPECT_FALSE(fromText.InkIn(kX + layout.Width() + 1, kWidth));
    Page fromLayout;
    fromLayout.Bitmap.Canvas()->TextRect({0, 0, kWidth, kHeight}, kX, kY, layout);
    EXPECT_TRUE(fromText.Pixels() == fromLayout.Pixels());
}

TEST(NamesInAnyScript, ShowInReadingOrderAndJoined)
{
    const Name names[] = {
        {"Latin", "Ann Lee", {0, 1, 2, 3, 4, 5, 6}, false, 0},
        {"Hebrew", kHebrewName, {2, 1, 0}, false, 0},
        {"Arabic", kArabicName, {3, 2, 1, 0}, true, 0},
        {"Latin then Hebrew", kMixedName, {0, 1, 2, 3, 4, 7, 6, 5}, false, 0},
    };
    for (const Name& name : names)
        ExpectLaidOutAndDrawn(name);
}

TEST(NamesInAnyScript, ALetterTheFontLacksComesFromAFontThatHasIt)
{
    const TForeignChar foreign = CharOnlyAnotherFontHas();
    if (foreign.Utf8.empty())
        GTEST_SKIP() << "no installed font has a letter DejaVu Sans lacks";
    ExpectLaidOutAndDrawn({"a letter DejaVu Sans lacks", "Li " + foreign.Utf8, {0, 1, 2, 3}, false, foreign.Code});
}

// Read from the right: the first letter drawn at the right end is the
// same pixels as that letter drawn alone there.
TEST(NamesInAnyScript, AHebrewNameBeginsAtItsRightEnd)
{
    Page name, shin;
    TCanvas* c = name.Bitmap.Canvas();
    const int width = c->TextWidth(kHebrewName);
    const int shinWidth = c->TextWidth(kShin);
    c->TextOut(kX, kY, kHebrewName);
    shin.Bitmap.Canvas()->TextOut(kX + width - shinWidth, kY, kShin);
    for (int y = 0; y < kHeight; ++y)
        for (int x = kX + width - shinWidth; x < kX + width; ++x)
            ASSERT_EQ(name.Bitmap.ScanLine(y)[x], shin.Bitmap.ScanLine(y)[x]) << x << "," << y;
    EXPECT_TRUE(shin.InkIn(kX + width - shinWidth, kX + width));
}

// Latin letters in a laid-out name stand where they stand alone, so typing
// a Hebrew letter after a Latin name does not move the Latin. (From the
// font's unhinted advances, "Olli" would end further right.)
TEST(NamesInAnyScript, LatinBesideAnotherScriptKeepsItsSpacing)
{
    const std::string latin = "Olli ";
    const TTextLayout alone(NameFont(), latin);
    const TTextLayout mixed(NameFont(), kMixedName);
    ASSERT_FALSE(alone.Shaped());
    ASSERT_TRUE(mixed.Shaped());
    for (size_t pos = 0; pos <= latin.size(); ++pos)
        EXPECT_EQ(mixed.CaretX(pos), alone.CaretX(pos)) << pos;
}

TEST(NamesInAnyScript, CaretsAndSelectionsFollowTheShownOrder)
{
    // "Olli " then Sarah (bytes 5 to 11): shown "Olli " then h, r, sh.
    const TTextLayout layout(NameFont(), kMixedName);
    const auto places = CharPlaces(layout, kMixedName);
    const auto [shinLeft, shinRight] = places[5];
    const auto [heLeft, heRight] = places[7];
    // A caret stands at the end of the letter before it, on the side that
    // letter is read towards.
    EXPECT_EQ(layout.CaretX(0), 0);
    EXPECT_EQ(layout.CaretX(5), places[4].second) << "after the space";
    EXPECT_EQ(layout.CaretX(7), shinLeft) << "after the first Hebrew letter";
    EXPECT_EQ(layout.CaretX(9), heRight) << "after the second";
    EXPECT_EQ(layout.CaretX(kMixedName.size()), heLeft) << "after the last";
    // "i ", then the first Hebrew letter: two pieces, apart.
    const auto spans = layout.Spans(3, 7);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], (std::pair{places[3].first, places[4].second}));
    EXPECT_EQ(spans[1], (std::pair{shinLeft, shinRight}));
    EXPECT_EQ(heRight, places[6].first);

    // Right from after the space enters the Hebrew at its left end, which
    // is the text's end; then moves back through it.
    EXPECT_EQ(layout.StepRight(5), kMixedName.size());
    EXPECT_EQ(layout.StepRight(kMixedName.size()), 9u);
    EXPECT_EQ(layout.StepLeft(9), kMixedName.size());
    EXPECT_EQ(layout.StepLeft(0), 0u);
}

// HarfBuzz and FriBidi stay unloaded until a text needs them; a fresh
// process (the death test's) shows it whatever this one has drawn.
TEST(NamesInAnyScript, LatinTextLoadsNoShapingLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto loaded = [] {
        return dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_NOLOAD) || dlopen("libfribidi.so.0", RTLD_NOW | RTLD_NOLOAD);
    };
    EXPECT_EXIT(
        {
            Page page;
            page.Bitmap.Canvas()->TextOut(kX, kY, "Zo\xC3\xAB Bront\xC3\xAB 0123");
            const bool afterLatin = loaded();
            page.Bitmap.Canvas()->TextOut(kX, kY, kHebrewName);
            std::exit(!afterLatin && loaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nuv::testing
