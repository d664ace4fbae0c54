#pragma once
// The BMP file format: reading the common depths and header kinds, writing
// 1-, 8-, 24- and 32-bit files. A bad file raises EInvalidGraphic.
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/gdi/PixelBuffer.h"

namespace nuv {

class TStream;

struct TBmpImage {
    TPixelBuffer Pixels;
    TPixelFormat Format = pf24bit;
    std::vector<TColor> Palette;  // for paletted files
};

TBmpImage ReadBmp(TStream& stream);
void WriteBmp(TStream& stream, const TPixelBuffer& pixels, TPixelFormat format, const std::vector<TColor>& palette);

}  // namespace nuv
