#include "platform/graphics/BmpCodec.h"

#include "platform/rtl/SysUtils.h"

namespace nuv {

TBmpImage ReadBmp(TStream&) { throw EInvalidGraphic("Bitmap image is not valid"); }

void WriteBmp(TStream&, const TPixelBuffer&, TPixelFormat, const std::vector<TColor>&)
{
    throw EInvalidGraphic("Bitmap writing is not available");
}

}  // namespace nuv
