/*
 * Builds the small game pictures as floating-point images: a gradient background, lit boxes,
 * outlined digits, and a 16-colour icon. Box and Digit compute each pixel from helpers in Raster
 * (smoothstep, signed distances, lighting, blur and dilate). Digit draws at four times the size
 * and averages every 4 x 4 block down. Icon paints a fixed letter grid through its own palette and
 * sets a matching transparency mask.
 */
#include "tools/assetgen/Tiles.h"

#include <algorithm>
#include <array>

namespace nuv::art {

TRgb BoxColour(int index)
{
    static const int table[10][3] = {{255, 3, 3}, {31, 134, 206}, {31, 72, 206}, {55, 160, 49}, {194, 41, 180},
        {178, 183, 45}, {38, 105, 29}, {86, 48, 141}, {33, 162, 136}, {204, 106, 35}};
    // Out-of-range indices fall back to the first or the last entry.
    const int* c = table[std::clamp(index, 0, 9)];
    return Rgb(c[0], c[1], c[2]);
}

TImage Gradient(int width, int height, bool framed)
{
    static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const TRgb top = Rgb(252, 200, 232), middle = Rgb(206, 128, 214), bottom = Rgb(116, 92, 214);
    TImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // 0 at the upper right corner, 1 at the lower left.
            float t = ((float(width - 1 - x) / float(width - 1)) + (float(y) / float(height - 1))) / 2;
            TRgb c = t < 0.5f ? Mix(top, middle, Smoothstep(0, 1, t * 2)) : Mix(middle, bottom, Smoothstep(0, 1, t * 2 - 1));
            // An ordered dither keeps the long ramp free of bands.
            float dither = (bayer[y & 3][x & 3] / 16.f - 0.47f) / 255.f;
            c = c + TRgb{dither, dither, dither};
            if (framed && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
                c = c * 0.86f;
            image.At(x, y) = c;
        }
    return image;
}

TImage Box(int index)
{
    const TRgb colour = BoxColour(index), white = Rgb(255, 255, 255);
    // A low pillow: its edges shade softly, with no frame around the box.
    auto height = [](float x, float y) { return Smoothstep(0, 8.f, -SdRoundRect(x, y, -1, -1, 17, 17, 4.f)); };
    TImage image(16, 16);
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            // Deepens towards the lower right; the middle keeps the table's colour.
            float t = (x + y) / 32.f;
            // t runs from about 0.03 to 0.97, so the factor goes from about 1.23 at the upper left
            // to 0.77 at the lower right and is exactly 1 at the centre.
            TRgb c = colour * (1.f + 0.5f * (0.5f - t));
            // The slopes are central differences of the height, half a pixel either side,
            // amplified 2.5 times.
            TLight l = Light((height(x + 0.5f, y) - height(x - 0.5f, y)) * 2.5f, (height(x, y + 0.5f) - height(x, y - 0.5f)) * 2.5f, 12);
            c = c * (0.7f + 0.3f * l.Diffuse);
            // The gloss in the upper left quarter, almost white at its corner.
            float g = std::exp(-((x - 3.f) * (x - 3.f) + (y - 3.f) * (y - 3.f)) / (2 * 2.6f * 2.6f));
            c = Mix(c, white, 0.9f * g);
            image.At(px, py) = c;
        }
    return image;
}

TImage Digit(const TTypeface& face, int digit)
{
    // Drawn four times larger, outlined there, then brought down to size.
    constexpr int scale = 4, W = 10, H = 16;
    const TRgb pink = Rgb(236, 106, 178), violet = Rgb(226, 206, 255), outlineColour = Rgb(70, 16, 96);
    TGlyph glyph = face.Render(char('0' + digit), 10 * scale, 19 * scale);
    TPlane ink(W * scale, H * scale);
    // Centres the glyph's ink box in the 40 x 64 plane; ink that falls outside it is dropped by
    // the bounds check below.
    int left = (W * scale - (glyph.InkRight - glyph.InkLeft)) / 2 - glyph.InkLeft;
    int top = (H * scale - (glyph.InkBottom - glyph.InkTop)) / 2 - glyph.InkTop;
    for (int y = 0; y < glyph.Coverage.Height; ++y)
        for (int x = 0; x < glyph.Coverage.Width; ++x) {
            int tx = x + left, ty = y + top;
            if (tx >= 0 && ty >= 0 && tx < ink.Width && ty < ink.Height)
                ink.At(tx, ty) = glyph.Coverage.Get(x, y);
        }
    TPlane body = Blur(ink, 1.5f);
    for (float& v : body.Values)
        v = Smoothstep(0.35f, 0.65f, v);
    TPlane outline = Dilate(body, 3.5f);
    TImage image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            TRgb sum;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i) {
                    int sx = x * scale + i, sy = y * scale + j;
                    // Where outline is 0 this is the bar's pink, so the digit's surroundings match
                    // the score bar.
                    TRgb c = Mix(pink, outlineColour, outline.Get(sx, sy));
                    // A little lighter towards the top of the glyph.
                    TRgb fill = Mix(violet, Rgb(255, 255, 255), 0.35f * (1 - float(sy) / float(H * scale)));
                    sum = sum + Mix(c, fill, body.Get(sx, sy));
                }
            // Box-filter down: the average of the 16 samples in each 4 x 4 block.
            image.At(x, y) = sum * (1.f / float(scale * scale));
        }
    return image;
}

TIcon Icon()
{
    // A stack of figures on a 5 x 5 grid of 6-pixel cells; '.' is empty.
    static const char* rows[5] = {"..M..", ".MMM.", "CYYRR", "CYGGR", "CBBGG"};
    static const char letters[] = "BYGMRC";
    static const int base[6][3] = {{40, 90, 240}, {250, 214, 30}, {40, 190, 60}, {220, 50, 200}, {235, 40, 40}, {30, 210, 230}};
    TIcon icon;
    icon.Palette.assign(16, clBlack);
    // Palette layout: 0 black, 1 white highlight, 2..7 the figures in letters order, 8..13 the
    // same colours at half brightness, 14 and 15 greys.
    icon.Palette[1] = clWhite;
    for (int i = 0; i < 6; ++i) {
        icon.Palette[size_t(2 + i)] = RGB(uint8_t(base[i][0]), uint8_t(base[i][1]), uint8_t(base[i][2]));
        icon.Palette[size_t(8 + i)] = RGB(uint8_t(base[i][0] / 2), uint8_t(base[i][1] / 2), uint8_t(base[i][2] / 2));
    }
    icon.Palette[14] = RGB(128, 128, 128);
    icon.Palette[15] = RGB(192, 192, 192);
    icon.Pixels.Resize(32, 32, ColorToPixel(clBlack));
    // The whole mask starts transparent; only pixels the grid paints become opaque.
    icon.Mask.Resize(32, 32, 0xFFFFFFFFu);
    auto cell = [](int col, int row) -> char {
        // Outside the grid counts as empty, so figures on the grid's border get relief there as
        // well.
        return col < 0 || row < 0 || col > 4 || row > 4 ? '.' : rows[row][col];
    };
    // The 30 x 30 grid is placed at offset 1, leaving a one-pixel transparent ring in the 32 x 32
    // icon.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            int col = x / 6, row = y / 6, cx = x % 6, cy = y % 6;
            char here = cell(col, row);
            if (here == '.')
                continue;
            int figure = int(std::find(letters, letters + 6, here) - letters);
            // Relief: light where the figure's top or left edge is, dark
            // along its bottom and right edge.
            bool top = cy == 0 && cell(col, row - 1) != here, left = cx == 0 && cell(col - 1, row) != here;
            bool bottom = cy == 5 && cell(col, row + 1) != here, right = cx == 5 && cell(col + 1, row) != here;
            size_t index = size_t(2 + figure);
            // Dark edges win over light ones, so a cell corner where a bottom or right edge meets
            // a top or left edge is shaded dark.
            if (bottom || right)
                index = size_t(8 + figure);
            else if (top || left)
                index = 1;
            icon.Pixels.Row(y + 1)[x + 1] = ColorToPixel(icon.Palette[index]);
            icon.Mask.Row(y + 1)[x + 1] = 0xFF000000u;
        }
    return icon;
}

}  // namespace nuv::art
