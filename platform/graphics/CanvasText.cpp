// Canvas text: glyphs from the font cache blended onto the target in the
// font colour, the text box filled with the brush unless it is clear.
#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/GlyphRun.h"

namespace nuv {
namespace {
// Text runs a buffer keeps at most; beyond, the oldest are enlarged as
// pixels like everything else.
constexpr size_t kMaxTextRuns = 256;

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

}  // namespace

int TCanvas::TextWidth(const std::string& text)
{
    TFontFace* face = FontFaceFor(FFont);
    int width = 0;
    for (size_t pos = 0; pos < text.size();)
        width += face->Glyph(NextCodePoint(text, pos)).Advance;
    return width;
}

int TCanvas::TextHeight(const std::string&) { return FontFaceFor(FFont)->Height(); }

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    int width = TextWidth(text);
    TextRect(Bounds(x, y, width, TextHeight(text)), x, y, text);
    FPenPos = {x + width, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    TPixelBuffer* target = Target();
    if (!target)
        return;
    if (FBrush.Style() != bsClear)
        FillPixels(rect, ColorToPixel(FBrush.Color()));
    TFontFace* face = FontFaceFor(FFont);
    const TPixel ink = ColorToPixel(FFont.Color());
    const int baseline = y + face->Ascent();
    std::shared_ptr<TGlyphRun> run;
    if (target->KeepsTextRuns)
        run = StartRun(*this, *target, rect.Offset(FHandle->Origin.X, FHandle->Origin.Y), FFont,
                       baseline + FHandle->Origin.Y);
    int penX = x;
    for (size_t pos = 0; pos < text.size();) {
        char32_t ch = NextCodePoint(text, pos);
        const TGlyph& g = face->Glyph(ch);
        TRect box = Bounds(penX + g.Left, baseline - g.Top, g.Width, g.Height);
        if (run)
            run->Add(ch, penX + FHandle->Origin.X);
        penX += g.Advance;
        TRect visible = box.Intersect(rect);
        if (visible.IsEmpty())
            continue;
        // Glyph pixel (gx, gy) lands at target (box.Left + gx + origin.X, ...).
        const int ox = FHandle->Origin.X;
        const int oy = FHandle->Origin.Y;
        ForEachClipped(visible, [&](const TRect& r) {
            TDrawing drawing(*this, r, true, true);
            for (int ty = r.Top; ty < r.Bottom; ++ty) {
                const uint8_t* cov = g.Coverage.data() + static_cast<size_t>((ty - oy - box.Top) * g.Width);
                TPixel* row = target->Row(ty);
                for (int tx = r.Left; tx < r.Right; ++tx)
                    if (unsigned a = cov[tx - ox - box.Left])
                        row[tx] = a == 255 ? ink : BlendPixel(row[tx], ink, a);
            }
        });
    }
    if (run) {
        if (target->TextRuns.size() >= kMaxTextRuns)
            target->TextRuns.erase(target->TextRuns.begin());
        target->TextRuns.push_back(std::move(run));
    }
    TextDrawn();
    Changed();
}

}  // namespace nuv
