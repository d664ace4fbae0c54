#pragma once
// PNG files for the desktop's icon theme: 8-bit RGBA, compressed with zlib.
#include <cstdint>
#include <vector>

#include "tools/assetgen/Raster.h"

namespace nuv::art {

std::vector<uint8_t> PngFile(const TImage& colour, const TPlane& alpha);

}  // namespace nuv::art
