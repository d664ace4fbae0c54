/*
 * Turns single characters into FreeType coverage planes and builds raised, outlined lettering from
 * them. TTypeface owns one FreeType library and face. Render sets a pixel size and a rotation,
 * then returns the glyph's coverage with a blank margin, plus its pen origin, ink box and advance
 * in that plane's coordinates. TLetterLayer collects stamped glyphs into shared coverage, strength
 * and colour planes, and Paint then composites them onto an image once all stamps are in.
 */
#include "tools/assetgen/Lettering.h"

#include <algorithm>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace nuv::art {

struct TTypeface::TImpl {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
};

TTypeface::TTypeface(const std::string& path) : FImpl(std::make_unique<TImpl>())
{
    if (FT_Init_FreeType(&FImpl->Library))
        throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(FImpl->Library, path.c_str(), 0, &FImpl->Face)) {
        // A throwing constructor runs no destructor, so the library is released here before the
        // throw.
        FT_Done_FreeType(FImpl->Library);
        throw std::runtime_error("cannot read the font " + path);
    }
}

TTypeface::~TTypeface()
{
    FT_Done_Face(FImpl->Face);
    FT_Done_FreeType(FImpl->Library);
}

TGlyph TTypeface::Render(char ch, int sizeX, int sizeY, float angle) const
{
    FT_Face face = FImpl->Face;
    FT_Set_Pixel_Sizes(face, FT_UInt(sizeX), FT_UInt(sizeY));
    // FreeType's y axis points up, so a clockwise turn on screen is a
    // clockwise turn there too.
    FT_Matrix m;
    // The matrix is in 16.16 fixed point: angle 0 gives xx = yy = 65536 and xy = yx = 0, which is
    // the identity.
    m.xx = FT_Fixed(std::lround(std::cos(angle) * 65536.0));
    m.xy = FT_Fixed(std::lround(std::sin(angle) * 65536.0));
    m.yx = -m.xy;
    m.yy = m.xx;
    FT_Vector delta{0, 0};
    FT_Set_Transform(face, &m, &delta);
    TGlyph glyph;
    // The cast through unsigned char keeps bytes above 127 as codes 128 to 255. If loading fails,
    // the glyph comes back default-constructed.
    if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER | FT_LOAD_NO_HINTING))
        return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    constexpr int margin = 6;
    // The ink sits 6 pixels in from every edge of the plane.
    glyph.Coverage = TPlane(int(bitmap.width) + 2 * margin, int(bitmap.rows) + 2 * margin);
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            glyph.Coverage.At(int(x) + margin, int(y) + margin) = bitmap.buffer[y * unsigned(bitmap.pitch) + x] / 255.f;
    // bitmap_left is the ink's offset right of the pen and bitmap_top its height above the
    // baseline. For example, 1 and 10 put the origin at (5, 16).
    glyph.OriginX = float(margin - face->glyph->bitmap_left);
    glyph.OriginY = float(margin + face->glyph->bitmap_top);
    // linearHoriAdvance is 16.16 fixed point, so dividing by 65536 gives pixels.
    glyph.Advance = float(face->glyph->linearHoriAdvance) / 65536.f;
    glyph.InkLeft = margin;
    glyph.InkTop = margin;
    glyph.InkRight = margin + int(bitmap.width);
    glyph.InkBottom = margin + int(bitmap.rows);
    return glyph;
}

TLetterLayer::TLetterLayer(int width, int height)
    : FCoverage(width, height), FStrength(width, height), FColour(width, height)
{
}

void TLetterLayer::Stamp(const TGlyph& glyph, float x, float y, TRgb colour, bool centre)
{
    // The point (x, y) receives either the centre of the ink box or the pen origin.
    float ax = centre ? float(glyph.InkLeft + glyph.InkRight) / 2 : glyph.OriginX;
    float ay = centre ? float(glyph.InkTop + glyph.InkBottom) / 2 : glyph.OriginY;
    int left = int(std::lround(x - ax)), top = int(std::lround(y - ay));
    // The colour reaches a little beyond the ink, where rounding and
    // outline will spread it.
    TPlane reach = Blur(glyph.Coverage, 2.f);
    const TPlane& g = glyph.Coverage;
    for (int j = 0; j < g.Height; ++j)
        for (int i = 0; i < g.Width; ++i) {
            int px = left + i, py = top + j;
            if (px < 0 || py < 0 || px >= FCoverage.Width || py >= FCoverage.Height)
                continue;
            // Where letters overlap, coverage keeps the larger value instead of adding up past 1.
            FCoverage.At(px, py) = std::max(FCoverage.At(px, py), g.Get(i, j));
            float strength = reach.Get(i, j) + g.Get(i, j);
            // Each pixel takes the colour of its strongest stamp, counting the blurred reach, so
            // colour also lands just outside the ink.
            if (strength > FStrength.At(px, py)) {
                FStrength.At(px, py) = strength;
                // A touch lighter at the top of each letter.
                float lift = 0.25f * (1 - Clamp01(float(j - glyph.InkTop) / float(std::max(1, glyph.InkBottom - glyph.InkTop))));
                FColour.At(px, py) = Mix(colour, Rgb(255, 255, 255), lift);
            }
        }
}

void TLetterLayer::Paint(TImage& target, float rounding, float outlineWidth) const
{
    TPlane body = Blur(FCoverage, rounding);
    for (float& v : body.Values)
        v = Smoothstep(0.3f, 0.6f, v);
    TPlane outline = Blur(Dilate(body, outlineWidth), 0.6f);
    TPlane shadow = Blur(Shift(outline, 2, 3), 2.f);
    TPlane height = Blur(body, 2.f);
    const TRgb ink = Rgb(48, 8, 72);
    for (int y = 0; y < target.Height; ++y)
        for (int x = 0; x < target.Width; ++x) {
            float s = shadow.Get(x, y), o = Clamp01(outline.Get(x, y) * 1.4f), b = body.Get(x, y);
            if (s <= 0.001f && o <= 0.001f)
                continue;
            TRgb c = target.At(x, y) * (1 - 0.55f * s);
            c = Mix(c, ink, o);
            if (b > 0.001f) {
                // The height field's central differences, scaled by 3, tilt the surface that Light
                // shades.
                TLight l = Light((height.Get(x + 1, y) - height.Get(x - 1, y)) * 3.f,
                    (height.Get(x, y + 1) - height.Get(x, y - 1)) * 3.f, 24.f);
                TRgb lit = FColour.At(x, y) * (0.5f + 0.5f * l.Diffuse) + Rgb(255, 255, 255) * (0.85f * l.Specular);
                c = Mix(c, lit, b);
            }
            target.At(x, y) = c;
        }
}

}  // namespace nuv::art
