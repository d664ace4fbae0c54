// Fuzzes the image-list stream form: header, colour bitmap, mask bitmap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/ImageList.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is copied into a vector, and the stream is built from that vector.
    nuv::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    nuv::TImageList list(nullptr);
    try {
        // ReadData either throws nuv::Exception or leaves a list in which every image has the
        // list's width and a mask of width times height entries; any other result traps.
        list.ReadData(stream);
        for (int k = 0; k < list.Count(); ++k)
            if (list.Image(k).Width != list.Width() || list.Mask(k).size() != size_t(list.Width() * list.Height()))
                __builtin_trap();
    } catch (const nuv::Exception&) {
    }
    return 0;
}
