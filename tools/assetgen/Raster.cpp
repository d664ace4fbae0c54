/*
 * Implements the out-of-line raster helpers: Gaussian blur, shift and dilation of planes, signed
 * distances for rounded rectangles, ellipses, segments and polygons, hashed value noise summed
 * into fractal noise, slope lighting and a hue ramp. Planes are read through Get, which clamps
 * coordinates, so filters near the border repeat the edge pixels.
 */
#include "tools/assetgen/Raster.h"

#include <algorithm>

namespace nuv::art {

// Copies other onto this image at (left, top) without blending, skipping pixels that fall outside.
void TImage::Draw(const TImage& other, int left, int top)
{
    for (int y = 0; y < other.Height; ++y)
        for (int x = 0; x < other.Width; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < Width && top + y < Height)
                At(left + x, top + y) = other.At(x, y);
}

TPixelBuffer TImage::ToPixels() const
{
    TPixelBuffer out;
    out.Resize(Width, Height);
    // Each channel is clamped and rounded to 0..255, then packed below an opaque top byte.
    auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < Pixels.size(); ++i) {
        const TRgb& c = Pixels[i];
        out.Pixels[i] = 0xFF000000u | (byte(c.R) << 16) | (byte(c.G) << 8) | byte(c.B);
    }
    return out;
}

namespace {

std::vector<float> Kernel(float radius)
{
    // The kernel reaches 2.5 radii each way, with at least one tap; radius 2 gives r 5 and 11
    // weights, normalised to sum to 1.
    int r = std::max(1, int(std::ceil(radius * 2.5f)));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[size_t(i + r)] = std::exp(-0.5f * float(i * i) / (radius * radius));
    for (float& v : k)
        v /= sum;
    return k;
}

}  // namespace

TPlane Blur(const TPlane& plane, float radius)
{
    std::vector<float> k = Kernel(radius);
    int r = int(k.size() / 2);
    TPlane across(plane.Width, plane.Height), out(plane.Width, plane.Height);
    for (int y = 0; y < plane.Height; ++y)
        for (int x = 0; x < plane.Width; ++x) {
            float sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += k[size_t(i + r)] * plane.Get(x + i, y);
            across.At(x, y) = sum;
        }
    for (int y = 0; y < plane.Height; ++y)
        for (int x = 0; x < plane.Width; ++x) {
            float sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += k[size_t(i + r)] * across.Get(x, y + i);
            out.At(x, y) = sum;
        }
    return out;
}

TPlane Shift(const TPlane& plane, int dx, int dy)
{
    TPlane out(plane.Width, plane.Height);
    for (int y = 0; y < plane.Height; ++y)
        for (int x = 0; x < plane.Width; ++x) {
            // Output pixels whose source lies outside stay 0 rather than repeating the edge.
            int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < plane.Width && sy < plane.Height)
                out.At(x, y) = plane.Get(sx, sy);
        }
    return out;
}

TPlane Dilate(const TPlane& plane, float radius)
{
    int r = int(std::ceil(radius));
    TPlane out(plane.Width, plane.Height);
    for (int y = 0; y < plane.Height; ++y)
        for (int x = 0; x < plane.Width; ++x) {
            float best = 0;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    // The weight falls from 1 to 0 over the half pixel around the radius; with
                    // radius 2, an offset at distance 1.5 counts fully, 2 counts half and 2.5 not
                    // at all.
                    float reach = Clamp01(radius + 0.5f - std::sqrt(float(i * i + j * j)));
                    best = std::max(best, plane.Get(x + i, y + j) * reach);
                }
            out.At(x, y) = best;
        }
    return out;
}

float SdRoundRect(float x, float y, float left, float top, float right, float bottom, float radius)
{
    float cx = (left + right) / 2, cy = (top + bottom) / 2;
    float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // E.g. for a 10 by 10 box with radius 2, at its centre hx = 3 and qx = qy = -3, so the result
    // is -3 - 2 = -5.
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float SdEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    // Distance in the circle the ellipse is scaled from, scaled back: close
    // enough for the gentle ellipses of the skins.
    float u = (x - cx) / rx, v = (y - cy) / ry;
    float len = std::hypot(u, v);
    float grad = std::hypot(u / rx, v / ry);
    // For a circle of radius r, grad is len / r, so the result is exactly (len - 1) r; at the
    // centre grad is 0, so -min(rx, ry) is returned.
    return grad > 0 ? (len - 1) * len / grad : -std::min(rx, ry);
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by)
{
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t);
}

float SdPolygon(float x, float y, const std::vector<TVec>& v)
{
    // Needs at least one point. d tracks the squared distance to the nearest edge. The sign is an
    // even-odd test: s flips for each edge that straddles the point's row with the point on the
    // matching side, so an odd count leaves it negative.
    float d = (x - v[0].X) * (x - v[0].X) + (y - v[0].Y) * (y - v[0].Y);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].X - v[i].X, ey = v[j].Y - v[i].Y;
        float wx = x - v[i].X, wy = y - v[i].Y;
        float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].Y, c2 = y < v[j].Y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

namespace {

float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0x7FFFFF) - 1.f;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Noise(float x, float y, uint32_t seed)
{
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    // Fade is 0 at 0 and 1 at 1 with flat ends, so the four corner hashes blend with no crease
    // along lattice lines.
    float fx = Fade(x - float(ix)), fy = Fade(y - float(iy));
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fbm(float x, float y, int octaves, uint32_t seed)
{
    // Amplitudes halve from 0.5, and dividing by their total maps the sum to about 0..1; each
    // octave also offsets the seed by 101.
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + uint32_t(i) * 101u);
        norm += amplitude;
        // Rotate each octave a little so the lattice never lines up.
        float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
        x = nx + 17.3f;
        y = ny + 5.1f;
        amplitude *= 0.5f;
    }
    return 0.5f + 0.5f * sum / norm;
}

TLight Light(float dhdx, float dhdy, float shininess)
{
    const float lx = -0.5773f, ly = -0.5773f, lz = 0.5773f;
    float nx = -dhdx, ny = -dhdy, nz = 1;
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= len, ny /= len, nz /= len;
    // Dividing by lz makes flat ground, with its normal straight up, give exactly 1; slopes facing
    // the upper left give more than 1.
    float diffuse = std::max(0.f, nx * lx + ny * ly + nz * lz) / lz;
    // Half-way vector between the light and a viewer straight above.
    float hx = lx, hy = ly, hz = lz + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    // On flat ground the half-way cosine is about 0.888, so a shininess of 30 leaves a specular
    // term near 0.03.
    float specular = std::pow(std::max(0.f, (nx * hx + ny * hy + nz * hz) / hl), shininess);
    return {diffuse, specular};
}

TRgb Rainbow(float t)
{
    static const TRgb stops[] = {Rgb(255, 64, 64), Rgb(255, 150, 40), Rgb(255, 226, 50), Rgb(80, 214, 80),
        Rgb(40, 200, 235), Rgb(70, 120, 255), Rgb(160, 90, 255), Rgb(240, 80, 210)};
    constexpr int n = int(std::size(stops));
    float f = Clamp01(t) * float(n - 1);
    // Capping i at n - 2 keeps t = 1 on the last pair at weight 1; t = 0.5 gives f = 3.5, halfway
    // between stops 3 and 4.
    int i = std::min(int(f), n - 2);
    return Mix(stops[i], stops[i + 1], f - float(i));
}

}  // namespace nuv::art
