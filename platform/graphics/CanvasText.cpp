// Canvas text: glyphs from the font cache blended onto the target in the
// font colour, the text box filled with the brush unless it is clear.
// Plain text goes character by character, as fast as it always went; other
// text is laid out first (TTextLayout).
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/TextLayout.h"

namespace nuv {
namespace {
// Text runs a buffer keeps at most; beyond, the oldest are enlarged as
// pixels like everything else.
constexpr size_t kMaxTextRuns = 256;

using TPlainGlyphs = std::vector<std::pair<char32_t, const TGlyph*>>;

// Starts a run for text about to be drawn in rect (buffer pixels): the
// pixels under it and the parts of it the clip lets through.
std::shared_ptr<TGlyphRun> StartRun(TCanvas& canvas, TPixelBuffer& target, const TRect& rect, const TFont& font,
                                    int baseline)
{
    auto run = std::make_shared<TGlyphRun>(font, ColorToPixel(font.Color()), baseline);
    run->Area = rect.Intersect(target.BoundsRect());
    if (run->Area.IsEmpty())
        return nullptr;
    HDC dc = canvas.Handle();
    canvas.ForEachClipped(rect.Offset(-dc->Origin.X, -dc->Origin.Y),
                          [&](const TRect& r) { run->Showing.push_back(r); });
    if (run->Showing.empty())
        return nullptr;
    run->Under.reserve(static_cast<size_t>(run->Area.Width()) * static_cast<size_t>(run->Area.Height()));
    for (int y = run->Area.Top; y < run->Area.Bottom; ++y)
        run->Under.insert(run->Under.end(), target.Row(y) + run->Area.Left, target.Row(y) + run->Area.Right);
    return run;
}

// The glyphs of plain text, one a character; false when the text needs a
// layout (a character from kFirstLaidOutChar up, or one the font lacks).
bool PlainGlyphs(TFontFace* face, const std::string& text, TPlainGlyphs& glyphs)
{
    glyphs.clear();
    for (size_t pos = 0; pos < text.size();) {
        const char32_t ch = NextCodePoint(text, pos);
        if (ch >= kFirstLaidOutChar)
            return false;
        const TGlyph& g = face->Glyph(ch);
        if (g.Missing)
            return false;
        glyphs.emplace_back(ch, &g);
    }
    return true;
}

// True when a byte of the text starts a character from kFirstLaidOutChar
// up (UTF-8 lead bytes from 0xCC), or is no UTF-8 at all.
bool MayNeedLayout(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xCC; });
}

}  // namespace

int TCanvas::TextWidth(const std::string& text)
{
    TFontFace* face = FontFaceFor(FFont);
    int width = 0;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t ch = NextCodePoint(text, pos);
        if (ch >= kFirstLaidOutChar)
            return TTextLayout(FFont, text).Width();
        const TGlyph& g = face->Glyph(ch);
        if (g.Missing)
            return TTextLayout(FFont, text).Width();
        width += g.Advance;
    }
    return width;
}

int TCanvas::TextHeight(const std::string&) { return FontFaceFor(FFont)->Height(); }

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (MayNeedLayout(text)) {
        const TTextLayout layout(FFont, text);
        TextRect(Bounds(x, y, layout.Width(), TextHeight(text)), x, y, layout);
        FPenPos = {x + layout.Width(), y};
        return;
    }
    int width = TextWidth(text);
    TextRect(Bounds(x, y, width, TextHeight(text)), x, y, text);
    FPenPos = {x + width, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    TPixelBuffer* target = Target();
    if (!target)
        return;
    TFontFace* face = FontFaceFor(FFont);
    // Text is drawn on the loop's thread only; the list is kept to spare
    // an allocation a text.
    static TPlainGlyphs glyphs;
    if (!PlainGlyphs(face, text, glyphs)) {
        TextRect(rect, x, y, TTextLayout(FFont, text));
        return;
    }
    const int baseline = y + face->Ascent();
    std::shared_ptr<TGlyphRun> run = StartText(*target, rect, baseline);
    const TPixel ink = ColorToPixel(FFont.Color());
    int penX = x;
    for (const auto& [ch, g] : glyphs) {
        if (run)
            run->Add(ch, penX + FHandle->Origin.X);
        DrawCoverage(*target, g->Coverage.data(), Bounds(penX + g->Left, baseline - g->Top, g->Width, g->Height), rect,
                     ink);
        penX += g->Advance;
    }
    EndText(*target, std::move(run));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const TTextLayout& layout)
{
    TPixelBuffer* target = Target();
    if (!target)
        return;
    const int baseline = y + layout.Face()->Ascent();
    std::shared_ptr<TGlyphRun> run = StartText(*target, rect, baseline);
    const TPixel ink = ColorToPixel(FFont.Color());
    for (const TLaidGlyph& g : layout.Glyphs()) {
        if (run)
            run->Add(g, layout.Face(), x + g.X + FHandle->Origin.X);
        const TGlyph& glyph = *g.Glyph;
        DrawCoverage(*target, glyph.Coverage.data(),
                     Bounds(x + g.X + glyph.Left, baseline - g.Raise - glyph.Top, glyph.Width, glyph.Height), rect, ink);
    }
    EndText(*target, std::move(run));
}

std::shared_ptr<TGlyphRun> TCanvas::StartText(TPixelBuffer& target, const TRect& rect, int baseline)
{
    if (FBrush.Style() != bsClear)
        FillPixels(rect, ColorToPixel(FBrush.Color()));
    if (!target.KeepsTextRuns)
        return nullptr;
    return StartRun(*this, target, rect.Offset(FHandle->Origin.X, FHandle->Origin.Y), FFont,
                    baseline + FHandle->Origin.Y);
}

void TCanvas::DrawCoverage(TPixelBuffer& target, const uint8_t* coverage, const TRect& box, const TRect& rect,
                           TPixel ink)
{
    TRect visible = box.Intersect(rect);
    if (visible.IsEmpty())
        return;
    // Glyph pixel (gx, gy) lands at target (box.Left + gx + origin.X, ...).
    const int ox = FHandle->Origin.X;
    const int oy = FHandle->Origin.Y;
    ForEachClipped(visible, [&](const TRect& r) {
        TDrawing drawing(*this, r, true, true);
        for (int ty = r.Top; ty < r.Bottom; ++ty) {
            const uint8_t* cov = coverage + static_cast<size_t>((ty - oy - box.Top) * box.Width());
            TPixel* row = target.Row(ty);
            for (int tx = r.Left; tx < r.Right; ++tx)
                if (unsigned a = cov[tx - ox - box.Left])
                    row[tx] = a == 255 ? ink : BlendPixel(row[tx], ink, a);
        }
    });
}

void TCanvas::EndText(TPixelBuffer& target, std::shared_ptr<TGlyphRun> run)
{
    if (run) {
        if (target.TextRuns.size() >= kMaxTextRuns)
            target.TextRuns.erase(target.TextRuns.begin());
        target.TextRuns.push_back(std::move(run));
    }
    TextDrawn();
    Changed();
}

}  // namespace nuv
