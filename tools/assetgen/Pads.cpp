/*
 * Paints one skin pad into an image, touching only its rectangle. PadHeight turns the outline and
 * the optional mark into a height field, and PaintPad lights that field's slope through Light.
 * PadColour tints the pad where the mark covers it. The look picks the shadow, the tint, and
 * whether the bevel reads as raised or sunk.
 */
#include "tools/assetgen/Pads.h"

#include <algorithm>

namespace nuv::art {

namespace {

float PadHeight(const TPad& pad, float x, float y)
{
    float d = pad.Shape(x, y);
    // Rises to 1 over Bevel, then slowly by up to 0.35 more over three bevels; e.g. with Bevel 6,
    // a point 6 px inside gives 1 + 0.35 * 0.26, about 1.09.
    float h = Smoothstep(0, pad.Bevel, -d) + 0.35f * Smoothstep(0, 3 * pad.Bevel, -d);
    if (pad.Mark)
        h += 0.55f * Smoothstep(-0.6f, 1.6f, -pad.Mark(x, y)) * Smoothstep(0, 1, -d);
    return h;
}

TRgb PadColour(const TPad& pad, float x, float y)
{
    if (!pad.Mark)
        return pad.Colour;
    float m = Coverage(pad.Mark(x, y));
    return m > 0 ? Mix(pad.Colour, pad.MarkColour(x, y), m) : pad.Colour;
}

}  // namespace

void PaintPad(TImage& image, const TPad& pad, TPadLook look)
{
    const TRgb white = Rgb(255, 255, 255), glow = Rgb(255, 236, 252);
    const float sign = look == plPressed ? -1.f : 1.f;
    for (int py = pad.Rect.Top; py < pad.Rect.Bottom; ++py)
        for (int px = pad.Rect.Left; px < pad.Rect.Right; ++px) {
            float x = float(px) + 0.5f, y = float(py) + 0.5f;
            float d = pad.Shape(x, y);
            float cover = Coverage(d);
            TRgb surface = image.At(px, py);
            if (look == plPressed) {
                // Sunk into its socket: a thin dark ring around it.
                surface = surface * (1 - 0.45f * (1 - Smoothstep(0, 2.5f, d)));
            } else {
                // A drop shadow of the same outline, moved 2.5 px right and 3 px down.
                float shadow = 1 - Smoothstep(-2, 4.5f, pad.Shape(x - 2.5f, y - 3.f));
                surface = surface * (1 - 0.6f * shadow);
            }
            if (look == plActive)
                surface = Mix(surface, glow, 0.75f * std::exp(-std::max(d, 0.f) / 2.2f));
            if (cover <= 0) {
                image.At(px, py) = surface;
                continue;
            }
            // Pressed flips the slope's sign, so the lit and shaded edges swap and the pad looks
            // sunk.
            float k = 2.2f * sign;
            TLight l = Light((PadHeight(pad, x + 0.5f, y) - PadHeight(pad, x - 0.5f, y)) * k,
                (PadHeight(pad, x, y + 0.5f) - PadHeight(pad, x, y - 0.5f)) * k, 30.f);
            TRgb base = PadColour(pad, x, y);
            if (look == plPressed)
                base = base * 0.78f;
            if (look == plActive)
                base = Mix(base, white, 0.1f) * 1.12f;
            // A soft sheen from top to bottom, then the light.
            float sheen = 1.08f - 0.16f * Clamp01((y - float(pad.Rect.Top)) / float(pad.Rect.Height()));
            TRgb lit = base * (sheen * (0.42f + 0.58f * l.Diffuse)) + white * (0.75f * l.Specular);
            if (look == plActive)
                lit = Mix(lit, glow, 0.45f * Coverage(std::fabs(d + 1.2f) - 1.f));
            // Blending by cover anti-aliases the outline's edge.
            image.At(px, py) = Mix(surface, lit, cover);
        }
}

}  // namespace nuv::art
