/*
 * Geometry and colour value types used across the drawing code. TRect keeps half-open edges, so
 * Width and Height are plain differences and rectangles that only share an edge do not overlap;
 * Intersect turns every empty result into the zero rectangle. TColor holds 0x00BBGGRR or, with the
 * high byte set, a system colour index that ColorToRGB resolves. TPixel reverses that byte order
 * to 0xAARRGGBB, so ColorToPixel and PixelToColor swap red and blue on the way through.
 */
#pragma once
// Points, rectangles and colours. Rectangles exclude their right and bottom
// edges. TColor keeps red in the low byte; negative values name system colours.
#include <algorithm>
#include <cstdint>

namespace nuv {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Reversed rectangles count as empty too, so {10, 0, 5, 5} has no pixels though its Width is
    // -5.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    TRect Intersect(const TRect& o) const
    {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
        // Any empty overlap, e.g. {0, 0, 10, 10} with {10, 0, 20, 10}, gives {0, 0, 0, 0}, so
        // empty results compare equal.
        return r.IsEmpty() ? TRect{} : r;
    }
    TRect Union(const TRect& o) const
    {
        // An empty side is ignored rather than stretching the union towards its corners; without
        // this, {} with {5, 5, 10, 10} would give {0, 0, 10, 10}.
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y) { return {x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// System colours: the high byte set, the low byte the system colour index.
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
// Each of these is negative as an int32_t, which is how ColorToRGB tells them from RGB values.
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// Resolves a system colour to its RGB value (0x00BBGGRR).
TColor ColorToRGB(TColor color);
inline uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
inline uint8_t GetGValue(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
inline uint8_t GetBValue(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
inline TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

// Pixels in memory are 32-bit 0xAARRGGBB words (bytes B, G, R, A).
using TPixel = uint32_t;
inline TPixel ColorToPixel(TColor color)
{
    TColor c = ColorToRGB(color);
    // Example: clRed 0x0000FF resolves to itself and becomes pixel 0xFFFF0000, with alpha forced
    // opaque.
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The pixel's alpha byte is dropped.
inline TColor PixelToColor(TPixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// Lays over on under with coverage alpha (0-255), as glyphs are drawn.
inline TPixel BlendPixel(TPixel under, TPixel over, unsigned alpha)
{
    auto mix = [&](int shift) {
        unsigned a = (under >> shift) & 0xFF;
        unsigned b = (over >> shift) & 0xFF;
        // Rounds to nearest with +127 before dividing by 255; alpha 255 returns over and 0 returns
        // under exactly, e.g. under 0, over 255, alpha 128 gives (128 * 255 + 127) / 255 = 128.
        return ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    };
    // The result is always opaque; the alpha bytes of both inputs are ignored.
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

}  // namespace nuv
