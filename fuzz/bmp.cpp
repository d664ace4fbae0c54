// Fuzzes the BMP reader: any input either decodes or raises EInvalidGraphic.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/BmpCodec.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input becomes an in-memory stream for the reader.
    nuv::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        nuv::TBmpImage image = nuv::ReadBmp(stream);
        // A decoded image must hold exactly Width × Height pixels; any other count traps, which
        // the fuzzer reports as a crash.
        if (image.Pixels.Pixels.size() != size_t(image.Pixels.Width) * size_t(image.Pixels.Height))
            __builtin_trap();
    } catch (const nuv::EInvalidGraphic&) {
    }
    return 0;
}
