// Fuzzes the channel "Data" stream reader (both header layouts) and the
// bitmap-file entry point, then writes back what was read and blends it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/EXTChannels.h"
#include "platform/rtl/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the entry point and the palette handling.
    bool bitmapFile = data[0] & 1;
    nuv::TChannel channel((data[0] & 2) != 0);
    nuv::TMemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
    try {
        bitmapFile ? channel.LoadFromBitmapStream(stream) : channel.ReadData(stream);
    } catch (const nuv::EChannelError&) {
        return 0;
    }
    nuv::TMemoryStream out;
    channel.WriteData(out);
    out.SetPosition(0);
    nuv::TChannel copy(false);
    copy.ReadData(out);
    if (channel.Allocated() && channel.Width() <= 64 && channel.Height() <= 64 && channel.Width() > 0 &&
        channel.Height() > 0) {
        nuv::TRGBChannel rgb;
        rgb.SetSize({48, 48});
        rgb.SetAllocated(true);
        rgb.BlendChannel({0, 0, 48, 48}, {-3, 5}, &copy, 200);
    }
    return 0;
}
