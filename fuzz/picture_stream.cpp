// Fuzzes the picture stream form (class name, length, file), read from a
// stream and in place, and both picture readers behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nuv::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    for (bool stored : {false, true}) {
        nuv::TPicture picture;
        try {
            stored ? picture.ReadStoredData(data, size) : picture.ReadData(stream);
            nuv::TMemoryStream out;
            picture.WriteData(out);
            picture.Bitmap();  // decodes what reading only checked
        } catch (const nuv::Exception&) {
        }
    }
    return 0;
}
