#pragma once
// The small pictures: board and preview backgrounds, boxes, digits, icon.
#include <vector>

#include "platform/gdi/PixelBuffer.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Raster.h"

namespace nuv::art {

// The diagonal gradient: light pink at the upper right, blue-violet at the
// lower left. framed adds the preview's one-pixel darker frame.
TImage Gradient(int width, int height, bool framed);
// Box i of the ten, 16 x 16.
TImage Box(int index);
// Digit i, 10 x 16 on the score bar's pink.
TImage Digit(const TTypeface& face, int digit);

struct TIcon {
    TPixelBuffer Pixels;             // palette colours, opaque
    std::vector<TColor> Palette;     // sixteen entries
    TPixelBuffer Mask;               // white where transparent, black where opaque
};
TIcon Icon();

// The typical colour of each box, as the game's table gives it.
TRgb BoxColour(int index);

}  // namespace nuv::art
