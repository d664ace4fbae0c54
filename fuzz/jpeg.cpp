// Fuzzes the JPEG decoder: any input either decodes or raises EInvalidGraphic,
// and libjpeg never ends the process.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/SysUtils.h"

namespace {
// The decoder takes headers of up to 2^26 pixels, so a few bytes could ask
// for seconds of work per input. Every picture the game ships, and any window
// surface, is far below a million pixels: larger headers stop after the
// header checks, which still run for every input.
constexpr int64_t kMaxDecodedPixels = int64_t(1) << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nuv::TJPEGImage jpeg;
    try {
        jpeg.LoadFromBytes(data, size);
        if (int64_t(jpeg.Width()) * jpeg.Height() > kMaxDecodedPixels)
            return 0;
        jpeg.Bitmap();  // reading checks the headers only; this decodes the data
    } catch (const nuv::EInvalidGraphic&) {
    }
    return 0;
}
