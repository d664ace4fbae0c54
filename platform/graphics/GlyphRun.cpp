#include "platform/graphics/GlyphRun.h"

#include <cstddef>

#include "platform/graphics/FontCache.h"

namespace nuv {

TGlyphRun::TGlyphRun(const TFont& font, TPixel ink, int baseline)
    : FName(font.Name()), FHeight(font.Height()), FStyle(font.Style()), FInk(ink), FBaseline(baseline)
{
}

void TGlyphRun::Render(int factor, TPixel* dst, int stride, const TRect& clip) const
{
    TFont big;
    big.SetName(FName);
    big.SetStyle(FStyle);
    // Height 0 is the faces' default of 13 pixels.
    big.SetHeight((FHeight == 0 ? -13 : FHeight) * factor);
    TFontFace* face = FontFaceFor(big);
    const int baseline = FBaseline * factor;
    for (const TPlaced& p : FGlyphs) {
        const TGlyph& g = face->Glyph(p.Char);
        TRect box = Bounds(p.PenX * factor + g.Left, baseline - g.Top, g.Width, g.Height);
        TRect r = box.Intersect(clip);
        for (int y = r.Top; y < r.Bottom; ++y) {
            const uint8_t* cov = g.Coverage.data() + static_cast<size_t>((y - box.Top) * g.Width);
            TPixel* row = dst + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = r.Left; x < r.Right; ++x)
                if (unsigned a = cov[x - box.Left])
                    row[x] = a == 255 ? FInk : BlendPixel(row[x], FInk, a);
        }
    }
}

}  // namespace nuv
