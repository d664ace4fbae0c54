/*
 * Turns a UTF-8 line into placed glyphs and one box per character, and answers caret and selection
 * questions from those boxes. Plain text is placed with the font's own advances. Other text gets
 * each character's bidi level, script and face through TShapeApi; neighbours that agree are merged
 * into runs, the runs are put in display order, and each is shaped by HarfBuzz. Both paths fill
 * FChars in text order with screen x ranges, and CaretX, Spans and Step read only FChars and
 * FSize, never the glyphs.
 */
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <climits>

#include "platform/graphics/FontLibraries.h"

namespace nuv {
namespace {

// HarfBuzz positions are in 64ths of a pixel.
int WholePixels(hb_position_t v) { return (v + 32) >> 6; }

// Characters shown with the one before them and in its font: combining
// marks, joiners and variation selectors.
bool Attaches(const TShapeApi& api, hb_unicode_funcs_t* unicode, uint32_t ch)
{
    if (ch == 0x200C || ch == 0x200D || (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF))
        return true;
    switch (api.UnicodeGeneralCategory(unicode, ch)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
    }
}

// Direction marks and other controls show nothing; no font is looked for.
bool Invisible(const TShapeApi& api, hb_unicode_funcs_t* unicode, uint32_t ch)
{
    const auto category = api.UnicodeGeneralCategory(unicode, ch);
    return category == HB_UNICODE_GENERAL_CATEGORY_FORMAT || category == HB_UNICODE_GENERAL_CATEGORY_CONTROL;
}

// The embedding level of every character, the paragraph's direction taken
// from its first strong character.
std::vector<FriBidiLevel> Levels(const TShapeApi& api, const std::vector<uint32_t>& chars)
{
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    api.GetBidiTypes(chars.data(), n, types.data());
    api.GetBracketTypes(chars.data(), n, types.data(), brackets.data());
    // FRIBIDI_PAR_ON lets FriBidi pick the direction; the call writes the direction it chose back
    // into base, which gives the paragraph level below.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // A failed call (a zero result) leaves the whole line at level 0, left to right.
    if (!api.GetParEmbeddingLevels(types.data(), brackets.data(), n, &base, levels.data())) {
        std::fill(levels.begin(), levels.end(), 0);
        return levels;
    }
    // What rule L1 leaves to the line: white space ending it takes the
    // paragraph's level.
    const FriBidiLevel paragraph = FRIBIDI_DIR_TO_LEVEL(base);
    // Walks back from the line's end only while characters are white space, explicit or
    // boundary-neutral codes, or isolates; the first other character stops it, so only the
    // trailing stretch is reset.
    for (size_t i = chars.size(); i-- > 0 && (FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]) || FRIBIDI_IS_ISOLATE(types[i]));)
        levels[i] = paragraph;
    return levels;
}

// The script of every character; spaces, digits and marks take the one of
// the letters before them (or after, at the start).
std::vector<hb_script_t> Scripts(const TShapeApi& api, hb_unicode_funcs_t* unicode, const std::vector<uint32_t>& chars)
{
    // HB_SCRIPT_INVALID marks characters before any real script; if the line has none at all,
    // every entry stays invalid and the run's script is left to HarfBuzz's guess.
    std::vector<hb_script_t> scripts(chars.size(), HB_SCRIPT_INVALID);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < chars.size(); ++i) {
        const hb_script_t script = api.UnicodeScript(unicode, chars[i]);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            last = script;
        scripts[i] = last;
    }
    auto first = std::find_if(scripts.begin(), scripts.end(), [](hb_script_t s) { return s != HB_SCRIPT_INVALID; });
    if (first != scripts.end())
        std::fill(scripts.begin(), first, *first);
    return scripts;
}

// The face every character is drawn from: the font's own when it has the
// character, else the fallback fontconfig finds for it.
std::vector<TFontFace*> Faces(const TShapeApi& api, hb_unicode_funcs_t* unicode, TFontFace* own,
                              const std::vector<uint32_t>& chars)
{
    std::vector<TFontFace*> faces(chars.size(), own);
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t ch = chars[i];
        // A mark or joiner follows the face of the character it attaches to, so a base drawn from
        // a fallback keeps its marks. At index 0 there is nothing to follow. Glyph index 0 means
        // the own face lacks the character, and when no fallback is found the own face stays.
        if (i > 0 && Attaches(api, unicode, ch))
            faces[i] = faces[i - 1];
        else if (own->GlyphIndex(ch) == 0 && !Invisible(api, unicode, ch))
            if (TFontFace* other = FallbackFaceFor(*own, ch))
                faces[i] = other;
    }
    return faces;
}

// Characters [From, To) of one level, script and face.
struct TRun {
    // From and To index the code point list, not bytes.
    size_t From;
    size_t To;
    FriBidiLevel Level;
    hb_script_t Script;
    TFontFace* Face;
};

// Rule L2: from the highest level down to the lowest odd one, every
// stretch of runs at that level or above is turned around.
void ReorderRuns(std::vector<TRun>& runs)
{
    // Example: run levels 0,1,2,1 give highest 2 and lowest odd 1. Level 2 reverses the single run
    // at index 2, and level 1 reverses indices 1 to 3, leaving display order 0,3,2,1. With no odd
    // level, lowestOdd stays INT_MAX and nothing is reversed.
    int highest = 0;
    int lowestOdd = INT_MAX;
    for (const TRun& run : runs) {
        highest = std::max<int>(highest, run.Level);
        if (run.Level & 1)
            lowestOdd = std::min<int>(lowestOdd, run.Level);
    }
    for (int level = highest; level >= lowestOdd; --level)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].Level < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < runs.size() && runs[end].Level >= level)
                ++end;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
}

}  // namespace

TTextLayout::TTextLayout(const TFont& font, const std::string& text) : FFace(FontFaceFor(font)), FSize(text.size())
{
    std::vector<uint32_t> chars;
    bool plain = true;
    for (size_t pos = 0; pos < text.size();) {
        // One box per code point, keyed by the byte where it starts; Left, Right and Rtl are
        // filled by whichever path places the line.
        FChars.push_back({pos, 0, 0, false});
        const char32_t ch = NextCodePoint(text, pos);
        chars.push_back(ch);
        plain = plain && ch < kFirstLaidOutChar && !FFace->Glyph(ch).Missing;
    }
    // Without a shaping table the line is placed character by character. Fallback faces are looked
    // for only when the text was not plain, since in plain text no glyph is missing. Boxes placed
    // this way keep Rtl false.
    const TShapeApi* api = plain ? nullptr : ShapeApi();
    if (api)
        Shape(*api, chars);
    else
        PlaceCharacters(chars, !plain);
}

void TTextLayout::PlaceCharacters(const std::vector<uint32_t>& chars, bool fallbacks)
{
    int pen = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        TFontFace* face = FFace;
        const TGlyph* glyph = &face->Glyph(chars[i]);
        if (fallbacks && glyph->Missing)
            if (TFontFace* other = FallbackFaceFor(*FFace, chars[i])) {
                face = other;
                glyph = &other->Glyph(chars[i]);
            }
        FGlyphs.push_back({face, glyph, chars[i], false, pen, 0});
        FChars[i].Left = pen;
        pen += glyph->Advance;
        FChars[i].Right = pen;
    }
    FWidth = pen;
}

void TTextLayout::Shape(const TShapeApi& api, const std::vector<uint32_t>& chars)
{
    FShaped = true;
    hb_unicode_funcs_t* unicode = api.UnicodeFuncsGetDefault();
    const std::vector<FriBidiLevel> levels = Levels(api, chars);
    const std::vector<hb_script_t> scripts = Scripts(api, unicode, chars);
    const std::vector<TFontFace*> faces = Faces(api, unicode, FFace, chars);
    std::vector<TRun> runs;
    // Neighbouring characters join one run only while level, script and face all match; a change
    // in any of them starts a new run.
    for (size_t i = 0; i < chars.size(); ++i)
        if (runs.empty() || runs.back().Level != levels[i] || runs.back().Script != scripts[i] ||
            runs.back().Face != faces[i])
            runs.push_back({i, i + 1, levels[i], scripts[i], faces[i]});
        else
            runs.back().To = i + 1;
    ReorderRuns(runs);

    hb_buffer_t* buffer = api.BufferCreate();
    // pen is in 64ths of a pixel for the whole line, carried across runs in display order, and
    // rounded only when stored: WholePixels rounds to nearest, 96 (1.5 px) giving 2 and 95 giving
    // 1.
    hb_position_t pen = 0;
    // Where each character's cluster starts and ends on screen; a cluster
    // of several characters (a ligature) is shared out evenly among them.
    std::vector<int> left(chars.size(), INT_MAX);
    // INT_MAX in left and INT_MIN here mark characters no glyph has reached yet, so the first min
    // or max takes the glyph's value.
    std::vector<int> right(chars.size(), INT_MIN);
    for (const TRun& run : runs) {
        const bool rtl = run.Level & 1;
        hb_font_t* font = run.Face->ShapingFont();
        if (!font) {
            // The box face: one box a character, in the run's direction.
            for (size_t k = 0; k < run.To - run.From; ++k) {
                // Right-to-left runs are walked from their last character so the boxes still go
                // left to right on screen; advances are whole pixels, hence times 64.
                const size_t i = rtl ? run.To - 1 - k : run.From + k;
                const TGlyph& glyph = run.Face->Glyph(chars[i]);
                FGlyphs.push_back({run.Face, &glyph, chars[i], false, WholePixels(pen), 0});
                left[i] = WholePixels(pen);
                pen += glyph.Advance * 64;
                right[i] = WholePixels(pen);
            }
            continue;
        }
        api.BufferClearContents(buffer);
        // The whole line is passed with the run as the item, so HarfBuzz sees neighbouring
        // characters as context and reports clusters as indices into the whole line.
        api.BufferAddCodepoints(buffer, chars.data(), static_cast<int>(chars.size()), static_cast<unsigned>(run.From),
                                static_cast<int>(run.To - run.From));
        api.BufferSetDirection(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (run.Script != HB_SCRIPT_INVALID)
            api.BufferSetScript(buffer, run.Script);
        api.BufferGuessSegmentProperties(buffer);
        api.Shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = api.BufferGetGlyphInfos(buffer, &count);
        const hb_glyph_position_t* positions = api.BufferGetGlyphPositions(buffer, nullptr);
        for (unsigned g = 0; g < count; ++g) {
            const hb_glyph_position_t& p = positions[g];
            const TGlyph& glyph = run.Face->GlyphAt(infos[g].codepoint);
            FGlyphs.push_back(
                {run.Face, &glyph, infos[g].codepoint, true, WholePixels(pen + p.x_offset), WholePixels(p.y_offset)});
            // Clamped so a cluster value outside the run still lands on one of its characters.
            const size_t cluster = std::clamp<size_t>(infos[g].cluster, run.From, run.To - 1);
            left[cluster] = std::min(left[cluster], WholePixels(pen));
            pen += p.x_advance;
            right[cluster] = std::max(right[cluster], WholePixels(pen));
        }
        // Characters without a glyph of their own share the span of the nearest character before
        // them that has one. Example: a three-character ligature spanning 10 to 22 gives 12 / 3 =
        // 4 pixels each, boxes [10,14), [14,18), [18,22); in a right-to-left run the first
        // character takes [18,22).
        for (size_t c = run.From; c < run.To;) {
            size_t next = c + 1;
            while (next < run.To && left[next] == INT_MAX)
                ++next;
            if (left[c] == INT_MAX)  // no glyph at all: a caret stop where the run ends
                left[c] = right[c] = WholePixels(pen);
            const int width = right[c] - left[c];
            const int share = static_cast<int>(next - c);
            for (int k = 0; k < share; ++k) {
                const int from = width * k / share;
                const int to = width * (k + 1) / share;
                TCharBox& box = FChars[c + static_cast<size_t>(k)];
                box.Rtl = rtl;
                box.Left = rtl ? right[c] - to : left[c] + from;
                box.Right = rtl ? right[c] - from : left[c] + to;
            }
            c = next;
        }
    }
    api.BufferDestroy(buffer);
    FWidth = WholePixels(pen);
}

size_t TTextLayout::CharAt(size_t pos) const
{
    // Index of the first box starting at or after pos: a pos inside a character maps to the next
    // one, and one past the last character's start maps to FChars.size().
    return static_cast<size_t>(
        std::lower_bound(FChars.begin(), FChars.end(), pos, [](const TCharBox& b, size_t p) { return b.Pos < p; }) -
        FChars.begin());
}

int TTextLayout::CaretX(size_t pos) const
{
    if (FChars.empty())
        return 0;
    const size_t i = CharAt(pos);
    // At the line's start the caret takes the first character's leading edge, which is its right
    // side when it reads right to left.
    if (i == 0)
        return FChars[0].Rtl ? FChars[0].Right : FChars[0].Left;
    // Elsewhere it sits at the trailing edge of the character before pos, which for a
    // right-to-left character is its left side.
    const TCharBox& before = FChars[i - 1];
    return before.Rtl ? before.Left : before.Right;
}

std::vector<std::pair<int, int>> TTextLayout::Spans(size_t from, size_t to) const
{
    std::vector<std::pair<int, int>> spans;
    for (const TCharBox& box : FChars)
        if (box.Pos >= from && box.Pos < to && box.Right > box.Left)
            spans.emplace_back(box.Left, box.Right);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    // Sorted spans that overlap or touch merge, so [10,14) and [14,18) become [10,18); a selection
    // crossing a direction change can come back as separate ranges.
    for (const auto& span : spans)
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    return merged;
}

size_t TTextLayout::Step(size_t pos, int direction) const
{
    auto at = [&](size_t i) { return i < FChars.size() ? FChars[i].Pos : FSize; };
    std::vector<std::pair<int, size_t>> stops;
    // Index FChars.size() stands for the end of the text, byte FSize, so the end is a stop too.
    for (size_t i = 0; i <= FChars.size(); ++i)
        stops.emplace_back(CaretX(at(i)), i);
    std::sort(stops.begin(), stops.end());
    // pos is first moved to a character start (CharAt rounds up), so the result is a character
    // boundary; at either end of the sorted stops that boundary comes back unchanged.
    const size_t current = CharAt(pos);
    auto it = std::find_if(stops.begin(), stops.end(), [&](const auto& s) { return s.second == current; });
    const auto k = static_cast<std::ptrdiff_t>(it - stops.begin()) + direction;
    if (k < 0 || k >= static_cast<std::ptrdiff_t>(stops.size()))
        return at(current);
    return at(stops[static_cast<size_t>(k)].second);
}

}  // namespace nuv
