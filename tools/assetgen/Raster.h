#pragma once
// Floating-point pictures and the shape, noise and lighting helpers the
// artwork is built from. Everything is a pure function of its inputs, so the
// generator writes the same bytes on every run.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi/PixelBuffer.h"

namespace nuv::art {

struct TRgb {
    float R = 0, G = 0, B = 0;
};
inline TRgb operator+(TRgb a, TRgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
inline TRgb operator-(TRgb a, TRgb b) { return {a.R - b.R, a.G - b.G, a.B - b.B}; }
inline TRgb operator*(TRgb a, float k) { return {a.R * k, a.G * k, a.B * k}; }
inline TRgb operator*(TRgb a, TRgb b) { return {a.R * b.R, a.G * b.G, a.B * b.B}; }
inline TRgb Mix(TRgb a, TRgb b, float t) { return a + (b - a) * t; }
// A colour from 0..255 components.
inline TRgb Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }

inline float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline float Smoothstep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Anti-aliased coverage of a shape from its signed distance (negative inside).
inline float Coverage(float distance) { return Clamp01(0.5f - distance); }

// A picture of floating-point colours, 0..1 per channel.
struct TImage {
    int Width = 0, Height = 0;
    std::vector<TRgb> Pixels;

    TImage() = default;
    TImage(int w, int h, TRgb fill = {}) : Width(w), Height(h), Pixels(size_t(w) * size_t(h), fill) {}
    TRgb& At(int x, int y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    const TRgb& At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    void Blend(int x, int y, TRgb c, float alpha)
    {
        if (x >= 0 && y >= 0 && x < Width && y < Height && alpha > 0)
            At(x, y) = Mix(At(x, y), c, Clamp01(alpha));
    }
    void Draw(const TImage& other, int left, int top);
    TPixelBuffer ToPixels() const;
};

// A single-channel plane (coverage, height).
struct TPlane {
    int Width = 0, Height = 0;
    std::vector<float> Values;

    TPlane() = default;
    TPlane(int w, int h, float fill = 0) : Width(w), Height(h), Values(size_t(w) * size_t(h), fill) {}
    float& At(int x, int y) { return Values[size_t(y) * size_t(Width) + size_t(x)]; }
    float Get(int x, int y) const
    {
        x = x < 0 ? 0 : (x >= Width ? Width - 1 : x);
        y = y < 0 ? 0 : (y >= Height ? Height - 1 : y);
        return Values[size_t(y) * size_t(Width) + size_t(x)];
    }
};

TPlane Blur(const TPlane& plane, float radius);
TPlane Shift(const TPlane& plane, int dx, int dy);
TPlane Dilate(const TPlane& plane, float radius);

// Signed distances, negative inside.
float SdRoundRect(float x, float y, float left, float top, float right, float bottom, float radius);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float SdSegment(float x, float y, float ax, float ay, float bx, float by);
struct TVec {
    float X, Y;
};
float SdPolygon(float x, float y, const std::vector<TVec>& points);

// Smooth value noise and its fractal sum, in -1..1 and about 0..1.
float Noise(float x, float y, uint32_t seed);
float Fbm(float x, float y, int octaves, uint32_t seed);

// Light from the upper left, for a height field: the shading factor (1 on
// flat ground) and a specular term, from the height's slope.
struct TLight {
    float Diffuse, Specular;
};
TLight Light(float dhdx, float dhdy, float shininess);

// The hue ramp from red through violet, t in 0..1.
TRgb Rainbow(float t);

}  // namespace nuv::art
