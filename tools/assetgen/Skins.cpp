#include "tools/assetgen/Skins.h"

#include <algorithm>
#include <vector>

#include "tools/assetgen/Pads.h"

namespace nuv::art {

namespace {

constexpr float kPi = 3.14159265f;
const TRgb kBlack{}, kWhite = Rgb(255, 255, 255), kPaleRim = Rgb(255, 222, 244);
const TRgb kScorePink = Rgb(236, 106, 178);

// Where the settings skin's parts lie. The window's design
// (app/UnitSettings.cpp) puts its outline, table and pads on the same spots.
struct TSettingsLayout {
    int Width, Height;
    // The outline: an ellipse joined by a rounded block, which widens it
    // where the table's rows need the room.
    TVec Centre, Radii;
    float BlockLeft, BlockTop, BlockRight, BlockBottom, BlockRadius;
    TVec CaptionCentre;
    float CaptionRadius;
    TRect Table, Options, Defaults, Ok;
};

const TSettingsLayout kSettingsLayout = {560, 480, {280, 240}, {272, 234}, 12, 76, 548, 406, 64, {280, 568}, 520,
    Rect(58, 86, 502, 334), Rect(110, 340, 450, 388), Bounds(160, 394, 116, 44), Bounds(284, 394, 116, 44)};

TRgb Ramp(float t)
{
    static const TRgb stops[] = {Rgb(46, 48, 168), Rgb(104, 52, 186), Rgb(176, 48, 176), Rgb(226, 70, 170),
        Rgb(246, 128, 192), Rgb(255, 186, 222)};
    constexpr int n = int(std::size(stops));
    float f = Clamp01(t) * float(n - 1);
    int i = std::min(int(f), n - 2);
    return Mix(stops[i], stops[i + 1], Smoothstep(0, 1, f - float(i)));
}

// The surface inside an outline: marble, light streaks, a raised pale rim
// and a broad gloss towards the light. shape is the outline's distance.
TImage Surface(int width, int height, const TShape& shape, float scale, uint32_t seed, TVec gloss, float glossRadius)
{
    TImage image(width, height);
    auto rim = [&](float x, float y) { return Smoothstep(0, 9, -shape(x, y)); };
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            float d = shape(x, y);
            if (d > 1) {
                image.At(px, py) = kBlack;
                continue;
            }
            TRgb c = Marble(x, y, scale, seed);
            float streak = std::sin((x * 0.55f + y * 0.83f) * 0.04f / scale + 4.f * Fbm(x * 0.012f / scale, y * 0.012f / scale, 3, seed + 5));
            c = c + kWhite * (0.2f * std::pow(std::max(streak, 0.f), 16.f));
            float gx = (x - gloss.X) / glossRadius, gy = (y - gloss.Y) / (glossRadius * 0.8f);
            c = Mix(c, kWhite, 0.2f * std::exp(-(gx * gx + gy * gy)));
            c = c * (1.04f - 0.14f * Clamp01(std::hypot(gx, gy) / 3.f));
            // The rim: pale, and lit as a rounded edge.
            float edge = 1 - Smoothstep(1, 9, -d);
            c = Mix(c, kPaleRim, 0.55f * edge);
            TLight l = Light((rim(x + 0.5f, y) - rim(x - 0.5f, y)) * 6.f, (rim(x, y + 0.5f) - rim(x, y - 0.5f)) * 6.f, 20.f);
            c = c * (0.35f + 0.65f * l.Diffuse) + kWhite * (0.55f * l.Specular * edge);
            image.At(px, py) = Mix(kBlack, c, Coverage(d));
        }
    return image;
}

// A black opening with a thin light rim and a little shade around it.
void Opening(TImage& image, float left, float top, float right, float bottom, float radius)
{
    int x0 = int(left) - 12, y0 = int(top) - 12, x1 = int(right) + 12, y1 = int(bottom) + 12;
    for (int py = std::max(y0, 0); py < std::min(y1, image.Height); ++py)
        for (int px = std::max(x0, 0); px < std::min(x1, image.Width); ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            float d = SdRoundRect(x, y, left, top, right, bottom, radius);
            TRgb c = image.At(px, py) * (1 - 0.4f * (1 - Smoothstep(2, 9, d)));
            c = Mix(c, kPaleRim, 0.9f * Coverage(std::fabs(d - 1.6f) - 1.1f));
            image.At(px, py) = Mix(c, kBlack, Coverage(d));
        }
}

// The bar that frames the score: a raised pale rim around flat pink.
void ScoreBar(TImage& image, float left, float top, float right, float bottom, float radius)
{
    auto height = [&](float x, float y) {
        float d = -SdRoundRect(x, y, left, top, right, bottom, radius);
        return Smoothstep(0, 2.5f, d) - 0.8f * Smoothstep(3, 5, d);
    };
    for (int py = int(top) - 8; py < int(bottom) + 8; ++py)
        for (int px = int(left) - 8; px < int(right) + 8; ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            float d = SdRoundRect(x, y, left, top, right, bottom, radius);
            TRgb c = image.At(px, py) * (1 - 0.5f * (1 - Smoothstep(-2, 5, SdRoundRect(x - 2, y - 3, left, top, right, bottom, radius))));
            if (d < 1) {
                TLight l = Light((height(x + 0.5f, y) - height(x - 0.5f, y)) * 3, (height(x, y + 0.5f) - height(x, y - 0.5f)) * 3, 20);
                float inner = Smoothstep(3.5f, 5.f, -d);
                TRgb rim = kPaleRim * (0.55f + 0.45f * l.Diffuse) + kWhite * (0.6f * l.Specular);
                // The flat middle is the digits' own pink, shaded only at its top edge.
                TRgb well = kScorePink * (1 - 0.3f * (1 - Smoothstep(top + 4, top + 8, y)));
                c = Mix(c, Mix(rim, well, inner), Coverage(d));
            }
            image.At(px, py) = c;
        }
}

float Union(float a, float b) { return std::min(a, b); }

TShape Capsule(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by) - r; };
}

TShape Polygon(std::vector<TVec> points, float rounding)
{
    return [points = std::move(points), rounding](float x, float y) { return SdPolygon(x, y, points) - rounding; };
}

// A bent arrow: three quarters of a ring ending in a head; clockwise when
// mirror is set, counter-clockwise otherwise.
TShape BentArrow(float cx, float cy, float radius, bool clockwise)
{
    float s = clockwise ? 1.f : -1.f;
    // The head sits at the end of the ring, at the top, pointing along it.
    float hx = cx + s * 2.f, hy = cy - radius;
    std::vector<TVec> head = {{hx + s * 7.5f, hy}, {hx - s * 1.f, hy - 7.5f}, {hx - s * 1.f, hy + 7.5f}};
    return [=](float x, float y) {
        float u = (x - cx) * s, v = y - cy;
        float angle = std::atan2(v, u);  // 0 to the right, -pi/2 at the top
        float ring;
        // The ring leaves a gap between the top and the upper right.
        if (angle > -kPi / 2 && angle < -kPi / 8) {
            float e1 = std::hypot(u - 0, v + radius), e2 = std::hypot(u - radius * std::cos(-kPi / 8), v - radius * std::sin(-kPi / 8));
            ring = std::min(e1, e2) - 2.4f;
        } else {
            ring = std::fabs(std::hypot(u, v) - radius) - 2.4f;
        }
        return std::min(ring, SdPolygon(x, y, head) - 0.8f);
    };
}

std::vector<TPad> MainPads()
{
    const TRgb azure = Rgb(64, 150, 250), pearl = Rgb(214, 204, 255), ink = Rgb(96, 40, 170);
    auto inkColour = [ink](float, float) { return ink; };
    std::vector<TPad> pads;
    // New, pause, play, exit.
    pads.push_back({Bounds(301, 212, 33, 32), [](float x, float y) { return SdEllipse(x, y, 317.f, 227.f, 12.5f, 11.f); },
        Rgb(40, 214, 236), 5});
    pads.push_back({Bounds(333, 212, 26, 32),
        [](float x, float y) { return Union(Capsule(341, 219, 341, 235, 3.4f)(x, y), Capsule(351, 219, 351, 235, 3.4f)(x, y)); },
        Rgb(64, 206, 84), 3});
    pads.push_back({Bounds(358, 212, 25, 32), Polygon({{364, 219}, {377, 227.5f}, {364, 236}}, 2.2f), Rgb(252, 212, 36), 4});
    pads.push_back({Bounds(382, 212, 31, 32),
        [](float x, float y) { return Union(Capsule(390, 220, 404, 234, 3.4f)(x, y), Capsule(404, 220, 390, 234, 3.4f)(x, y)); },
        Rgb(238, 52, 60), 3});
    // Turning pads with bent arrows.
    pads.push_back({Bounds(301, 244, 60, 58), [](float x, float y) { return SdRoundRect(x, y, 306, 248, 355, 296, 13); }, pearl, 7,
        BentArrow(330.5f, 273, 12, false), inkColour});
    pads.push_back({Bounds(360, 244, 59, 58), [](float x, float y) { return SdRoundRect(x, y, 364, 248, 413, 296, 13); }, pearl, 7,
        BentArrow(388.5f, 273, 12, true), inkColour});
    // Moving pads and the drop pad.
    pads.push_back({Bounds(301, 301, 60, 64), Polygon({{314, 333}, {350, 312}, {350, 354}}, 4.5f), azure, 8});
    pads.push_back({Bounds(360, 301, 59, 64), Polygon({{369, 312}, {369, 354}, {405, 333}}, 4.5f), azure, 8});
    pads.push_back({Bounds(312, 364, 101, 38), Polygon({{322, 371}, {403, 371}, {362.5f, 394}}, 4.f), azure, 7});
    // The maker's logo: a pearl badge with a little stack of boxes.
    auto boxes = [](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i < 4; ++i)
            d = std::min(d, SdRoundRect(x, y, 63.f + 6.5f * float(i), 321.f + (i % 2 ? 0.f : 3.f), 68.5f + 6.5f * float(i),
                                        326.5f + (i % 2 ? 0.f : 3.f), 1.2f));
        return d;
    };
    auto boxColour = [](float x, float) {
        static const TRgb colours[] = {Rgb(236, 56, 70), Rgb(252, 200, 40), Rgb(60, 190, 90), Rgb(60, 120, 240)};
        return colours[std::clamp(int((x - 62.f) / 6.5f), 0, 3)];
    };
    pads.push_back({Bounds(54, 312, 44, 26), [](float x, float y) { return SdRoundRect(x, y, 57, 314.5f, 93, 333.5f, 9); },
        Rgb(250, 238, 250), 4, boxes, boxColour});
    return pads;
}

TSkinLooks WithPads(const TImage& base, const std::vector<TPad>& pads)
{
    TSkinLooks looks{base, base, base};
    for (const TPad& pad : pads) {
        PaintPad(looks.Normal, pad, plNormal);
        PaintPad(looks.Pressed, pad, plPressed);
        PaintPad(looks.Active, pad, plActive);
    }
    return looks;
}

// The caption arched over the top of a skin, letters turned to follow a
// circle of the given radius around centre; size in pixels per em.
void ArchedCaption(TImage& image, const TTypeface& title, const std::string& caption, TVec centre, float radius,
                   float size)
{
    std::vector<TGlyph> plain;
    float total = 0;
    for (char ch : caption) {
        plain.push_back(title.Render(ch, int(size), int(size)));
        total += plain.back().Advance;
    }
    TLetterLayer letters(image.Width, image.Height);
    float along = -total / 2;
    for (size_t i = 0; i < caption.size(); ++i) {
        float mid = along + plain[i].Advance / 2;
        float angle = mid / radius;
        along += plain[i].Advance;
        if (caption[i] == ' ')
            continue;
        TGlyph glyph = title.Render(caption[i], int(size), int(size), angle);
        // The pen origin lies half an advance back along the tangent.
        float px = centre.X + radius * std::sin(angle) - std::cos(angle) * plain[i].Advance / 2;
        float py = centre.Y - radius * std::cos(angle) - std::sin(angle) * plain[i].Advance / 2;
        letters.Stamp(glyph, px, py, Rainbow(float(i) / float(caption.size() - 1)), false);
    }
    letters.Paint(image, 0.9f, 1.8f);
}

// A sunken plate that text is read on: the surface darkened to a deep
// violet, shaded under its upper edge, with a pale lip around it.
void Plate(TImage& image, const TRect& place, float radius)
{
    const float left = float(place.Left), top = float(place.Top);
    const float right = float(place.Right), bottom = float(place.Bottom);
    const TRgb deep = Rgb(22, 8, 44);
    for (int py = std::max(place.Top - 8, 0); py < std::min(place.Bottom + 8, image.Height); ++py)
        for (int px = std::max(place.Left - 8, 0); px < std::min(place.Right + 8, image.Width); ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            float d = SdRoundRect(x, y, left, top, right, bottom, radius);
            TRgb c = image.At(px, py);
            // A soft shade the lip throws outwards, to the lower right.
            float cast = SdRoundRect(x - 1.5f, y - 2.5f, left, top, right, bottom, radius);
            c = c * (1 - 0.25f * (1 - Smoothstep(-1, 6, cast)));
            float inside = Coverage(d);
            if (inside > 0) {
                float shade = 1 - Smoothstep(0, 7, -SdRoundRect(x + 1.5f, y + 3.f, left, top, right, bottom, radius));
                TRgb well = Mix(c * 0.3f, deep, 0.55f) * (1 - 0.45f * shade);
                c = Mix(c, well, inside);
            }
            c = Mix(c, kPaleRim, 0.75f * Coverage(std::fabs(d - 0.6f) - 0.9f));
            image.At(px, py) = c;
        }
}

// Puffy letters of a word, its ink centred on (x, y).
void StampWord(TLetterLayer& letters, const TTypeface& face, const std::string& word, float x, float y, int size,
               TRgb colour)
{
    std::vector<TGlyph> glyphs;
    float width = 0;
    int inkTop = 1 << 20, inkBottom = -(1 << 20);
    for (char ch : word) {
        glyphs.push_back(face.Render(ch, size, size));
        const TGlyph& g = glyphs.back();
        width += g.Advance;
        inkTop = std::min(inkTop, g.InkTop - int(g.OriginY));
        inkBottom = std::max(inkBottom, g.InkBottom - int(g.OriginY));
    }
    float pen = x - width / 2, baseline = y - float(inkTop + inkBottom) / 2;
    for (const TGlyph& g : glyphs) {
        letters.Stamp(g, pen, baseline, colour, false);
        pen += g.Advance;
    }
}

}  // namespace

TRgb Marble(float x, float y, float scale, uint32_t seed)
{
    x /= scale;
    y /= scale;
    float wx = Fbm(x * 0.006f, y * 0.006f, 4, seed), wy = Fbm(x * 0.006f + 5.2f, y * 0.006f + 1.3f, 4, seed + 7);
    float n = Fbm(x * 0.005f + 2.2f * wx, y * 0.005f + 2.2f * wy, 5, seed + 13);
    float veins = std::sin((x * 0.6f + y * 0.8f) * 0.018f + 10.f * n);
    // Stretch the noise over the whole ramp, bluer towards the lower left.
    float t = 0.55f + 2.6f * (n - 0.5f) + 0.16f * veins + 0.25f * (x - y) / 450.f;
    TRgb c = Ramp(t);
    // Fine pale veins where the bands turn.
    float fine = 1 - Smoothstep(0.f, 0.09f, std::fabs(std::sin((x * 0.8f - y * 0.3f) * 0.011f + 14.f * wx)));
    return Mix(c, Rgb(255, 214, 236), 0.35f * fine);
}

TSkinLooks MainSkin(const TTypeface& title)
{
    constexpr int W = 456, H = 426;
    // The disc on the left joined to the rounded block on the right, just
    // inside the window's outline.
    TShape shape = [](float x, float y) {
        return Union(SdEllipse(x, y, 193.5f, 210.f, 190.5f, 206.f), SdRoundRect(x, y, 158.5f, 162.5f, 447.5f, 416.5f, 24.f));
    };
    TImage base = Surface(W, H, shape, 1.f, 1234, {140, 120}, 150);
    Opening(base, 114, 49.5f, 273, 369, 15);
    Opening(base, 290, 98.5f, 335.5f, 144, 8);
    ScoreBar(base, 305, 177.5f, 415, 211, 14);

    TLetterLayer letters(W, H);
    const char* name = "NuvBrikko";
    for (int i = 0; i < 9; ++i) {
        float y = 64.f + 28.4f * float(i);
        float edge = 193.5f - 190.5f * std::sqrt(1 - ((y - 210.f) / 206.f) * ((y - 210.f) / 206.f));
        float x = std::min(edge + 30.f, 88.f);
        bool upper = name[i] >= 'A' && name[i] <= 'Z';
        int size = upper ? 36 : 42;
        letters.Stamp(title.Render(name[i], size, size), x, y, Rainbow(float(i) / 8.f), true);
    }
    letters.Paint(base, 1.3f, 2.2f);
    return WithPads(base, MainPads());
}

TSkinLooks SmallSkin(const TTypeface& title, const std::string& caption, const TRect& button)
{
    constexpr int W = 300, H = 200;
    TShape shape = [](float x, float y) { return SdEllipse(x, y, 150.f, 100.f, 135.5f, 85.5f); };
    TImage base = Surface(W, H, shape, 0.7f, 4321, {110, 60}, 110);
    ArchedCaption(base, title, caption, {150, 262}, 206, 21);

    float l = float(button.Left), t = float(button.Top), r = float(button.Right), b = float(button.Bottom);
    TPad pad{button, Polygon({{l + 14, t + 9}, {r - 14, t + 9}, {(l + r) / 2, b - 12}}, 5.f), Rgb(64, 150, 250), 8};
    return WithPads(base, {pad});
}

TSkinLooks SettingsSkin(const TTypeface& face)
{
    const TSettingsLayout& g = kSettingsLayout;
    TShape shape = [](float x, float y) {
        const TSettingsLayout& g = kSettingsLayout;
        return Union(SdEllipse(x, y, g.Centre.X, g.Centre.Y, g.Radii.X, g.Radii.Y),
                     SdRoundRect(x, y, g.BlockLeft, g.BlockTop, g.BlockRight, g.BlockBottom, g.BlockRadius));
    };
    TImage base = Surface(g.Width, g.Height, shape, 1.f, 2468, {170, 120}, 190);
    ArchedCaption(base, face, "Keys and settings", g.CaptionCentre, g.CaptionRadius, 24);
    Plate(base, g.Table, 14);
    Plate(base, g.Options, 12);

    // The pads carry their words; pressed, the words sink with the pad.
    const TRgb azure = Rgb(64, 150, 250), pearl = Rgb(214, 204, 255);
    auto capsule = [](const TRect& r) {
        float l = float(r.Left) + 4, t = float(r.Top) + 4, rr = float(r.Right) - 4, b = float(r.Bottom) - 4;
        return [=](float x, float y) { return SdRoundRect(x, y, l, t, rr, b, (b - t) / 2); };
    };
    std::vector<TPad> pads = {{g.Defaults, capsule(g.Defaults), pearl, 7}, {g.Ok, capsule(g.Ok), azure, 7}};
    TSkinLooks looks = WithPads(base, pads);
    struct TWord {
        const char* Text;
        TRect Pad;
        TRgb Colour;
    };
    const TWord words[] = {{"Defaults", g.Defaults, Rgb(150, 96, 236)}, {"OK", g.Ok, Rgb(255, 255, 255)}};
    for (TImage* look : {&looks.Normal, &looks.Pressed, &looks.Active}) {
        float sink = look == &looks.Pressed ? 1.f : 0.f;
        TLetterLayer letters(g.Width, g.Height);
        for (const TWord& word : words)
            StampWord(letters, face, word.Text, float(word.Pad.Left + word.Pad.Right) / 2 + sink,
                      float(word.Pad.Top + word.Pad.Bottom) / 2 + sink, 17, word.Colour);
        letters.Paint(*look, 0.6f, 1.3f);
    }
    return looks;
}

}  // namespace nuv::art
