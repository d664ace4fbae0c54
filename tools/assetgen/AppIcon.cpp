#include "tools/assetgen/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace nuv::art {

namespace {

// The window icon's figures on a 5 x 5 grid; '.' is empty.
const char* const kRows[5] = {"..M..", ".MMM.", "CYYRR", "CYGGR", "CBBGG"};
const char kLetters[] = "BYGMRC";
const int kBase[6][3] = {{40, 90, 240}, {250, 214, 30}, {40, 190, 60}, {220, 50, 200}, {235, 40, 40}, {30, 210, 230}};

char CellAt(int col, int row) { return col < 0 || row < 0 || col > 4 || row > 4 ? '.' : kRows[row][col]; }

struct TSample {
    TRgb Colour;
    float Alpha;
};

class TIconPainter {
public:
    explicit TIconPainter(int size)
        : FCell(size * 15 / 16 / 5), FOffset((size - 5 * FCell) / 2), FLarge(size >= 48),
          FBevel(std::max(1.f, std::round(float(FCell) / 6.f)))
    {
    }

    // One point of the icon, in pixels from its upper left corner.
    TSample At(float x, float y) const
    {
        float gx = x - float(FOffset), gy = y - float(FOffset);
        int col = int(std::floor(gx / float(FCell))), row = int(std::floor(gy / float(FCell)));
        char here = CellAt(col, row);
        if (here == '.')
            return {};
        float fx = gx - float(col * FCell), fy = gy - float(row * FCell), c = float(FCell);
        bool top = CellAt(col, row - 1) != here, left = CellAt(col - 1, row) != here;
        bool bottom = CellAt(col, row + 1) != here, right = CellAt(col + 1, row) != here;
        if (FLarge && OutsideCorner(fx, fy, top, left, bottom, right))
            return {};
        const int* b = kBase[std::find(kLetters, kLetters + 6, here) - kLetters];
        TRgb base = Rgb(b[0], b[1], b[2]);
        TRgb colour = base;
        if (FLarge) {
            // A little light from above on every face, and grooves between the boxes of one figure.
            colour = base * (1.12f - 0.24f * fy / c);
            float groove = float(FCell) / 24.f;
            if ((!left && fx < groove) || (!top && fy < groove) || (!right && fx > c - groove) ||
                (!bottom && fy > c - groove))
                colour = colour * 0.78f;
        }
        // Relief along the figure's outline: dark below and right, light above and left.
        if ((bottom && fy >= c - FBevel) || (right && fx >= c - FBevel))
            colour = base * 0.5f;
        else if ((top && fy < FBevel) || (left && fx < FBevel))
            colour = Mix(base, Rgb(255, 255, 255), FLarge ? 0.65f : 1.f);
        return {colour, 1.f};
    }

private:
    // Convex corners of a figure are rounded on the large icons.
    bool OutsideCorner(float fx, float fy, bool top, bool left, bool bottom, bool right) const
    {
        float r = float(FCell) * 0.22f, c = float(FCell);
        auto out = [r](float dx, float dy) { return dx > 0 && dy > 0 && dx * dx + dy * dy > r * r; };
        return (top && left && out(r - fx, r - fy)) || (top && right && out(fx - (c - r), r - fy)) ||
               (bottom && left && out(r - fx, fy - (c - r))) || (bottom && right && out(fx - (c - r), fy - (c - r)));
    }

    int FCell, FOffset;
    bool FLarge;
    float FBevel;
};

}  // namespace

TAppIcon AppIcon(int size)
{
    TIconPainter painter(size);
    // Small icons keep whole pixels; large ones are sampled 4 x 4 for smooth corners.
    const int samples = size >= 48 ? 4 : 1;
    TAppIcon icon{TImage(size, size), TPlane(size, size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            TRgb sum;
            float alpha = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    TSample s = painter.At(float(x) + (float(i) + 0.5f) / float(samples),
                        float(y) + (float(j) + 0.5f) / float(samples));
                    sum = sum + s.Colour * s.Alpha;
                    alpha += s.Alpha;
                }
            float n = float(samples * samples);
            icon.Alpha.At(x, y) = alpha / n;
            icon.Colour.At(x, y) = alpha > 0 ? sum * (1.f / alpha) : TRgb{};
        }
    if (size < 48)
        return icon;
    // A soft shadow below and to the right, under the figures.
    float offset = float(size) / 64.f;
    TPlane shadow = Blur(Shift(icon.Alpha, int(offset), int(offset)), float(size) / 48.f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = icon.Alpha.At(x, y), s = 0.4f * shadow.At(x, y) * (1 - a);
            float total = a + s;
            icon.Colour.At(x, y) = total > 0 ? icon.Colour.At(x, y) * (a / total) : TRgb{};
            icon.Alpha.At(x, y) = total;
        }
    return icon;
}

}  // namespace nuv::art
