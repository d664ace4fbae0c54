#pragma once
// The program's icon for the desktop's icon theme: the window icon's stack
// of figures, drawn afresh at each size so that small icons stay crisp and
// large ones get rounded corners, grooves and a soft shadow.
#include "tools/assetgen/Raster.h"

namespace nuv::art {

struct TAppIcon {
    TImage Colour;
    TPlane Alpha;  // 0 transparent .. 1 opaque
};

// Sizes of the hicolor theme the game ships.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

TAppIcon AppIcon(int size);

}  // namespace nuv::art
