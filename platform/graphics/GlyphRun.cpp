/*
 * Records a text run's glyphs with the face each came from and its logical pen position. It then
 * redraws them at factor times the font's height, blending each glyph's coverage bytes into a
 * pixel buffer in the ink colour.
 */
#include "platform/graphics/GlyphRun.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics/FontCache.h"

namespace nuv {

TGlyphRun::TGlyphRun(const TFont& font, TPixel ink, int baseline)
    : FName(font.Name()), FHeight(font.Height()), FStyle(font.Style()), FInk(ink), FBaseline(baseline)
{
}

void TGlyphRun::Add(const TLaidGlyph& glyph, const TFontFace* own, int penX)
{
    size_t face = 0;
    if (glyph.Face != own) {
        auto it = std::find(FFiles.begin(), FFiles.end(), glyph.Face->File());
        // A new file leaves it at the end, so face is FFiles.size() + 1, the slot the push below
        // fills; e.g. with two files stored, a third file gets face 3.
        face = static_cast<size_t>(it - FFiles.begin()) + 1;
        if (it == FFiles.end())
            FFiles.push_back(glyph.Face->File());
    }
    FGlyphs.push_back({face, glyph.Id, glyph.Shaped, penX, glyph.Raise});
}

void TGlyphRun::Render(int factor, TPixel* dst, int stride, const TRect& clip) const
{
    TFont big;
    big.SetName(FName);
    big.SetStyle(FStyle);
    // Height 0 is the faces' default of 13 pixels.
    big.SetHeight((FHeight == 0 ? -13 : FHeight) * factor);
    TFontFace* own = FontFaceFor(big);
    const int baseline = FBaseline * factor;
    for (const TPlaced& p : FGlyphs) {
        TFontFace* face = p.Face == 0 ? own : FontFaceForFile(FFiles[p.Face - 1], own->Pixels());
        const TGlyph& g = p.ByIndex ? face->GlyphAt(p.Id) : face->Glyph(p.Id);
        // Pen and raise are multiplied by factor, but the glyph's bearings and size come from the
        // already enlarged face and are used as they are.
        TRect box = Bounds(p.PenX * factor + g.Left, baseline - p.Raise * factor - g.Top, g.Width, g.Height);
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
