#pragma once
// The pads of the skins: raised shapes lit from the upper left, painted in
// one of three looks, always inside their button's rectangle.
#include <functional>

#include "platform/gdi/Types.h"
#include "tools/assetgen/Raster.h"

namespace nuv::art {

enum TPadLook { plNormal, plPressed, plActive };

using TShape = std::function<float(float x, float y)>;

struct TPad {
    TRect Rect;             // the button's rectangle; nothing is painted outside
    TShape Shape;           // signed distance of the pad's outline
    TRgb Colour;
    float Bevel = 6;        // how far in from the edge the pad keeps rising
    TShape Mark = {};       // an optional raised sign on the pad
    std::function<TRgb(float x, float y)> MarkColour = {};
};

void PaintPad(TImage& image, const TPad& pad, TPadLook look);

}  // namespace nuv::art
