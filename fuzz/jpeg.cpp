// Fuzzes the JPEG decoder: any input either decodes or raises EInvalidGraphic,
// and libjpeg never ends the process.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nuv::TJPEGImage jpeg;
    try {
        jpeg.LoadFromBytes(data, size);
        jpeg.Bitmap();  // reading checks the headers only; this decodes the data
    } catch (const nuv::EInvalidGraphic&) {
    }
    return 0;
}
