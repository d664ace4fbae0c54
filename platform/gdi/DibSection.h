#pragma once
// Device-independent bitmap sections: 24-bit bottom-up rows in memory the
// caller reads and writes directly, selectable into a context like any
// bitmap. Those rows are the section's one memory: a canvas draws on a
// 32-bit working copy of the rectangle it touches, filled from them when
// the access begins and written back when it ends, so what the canvas shows
// and what the rows hold never differ between accesses. A copy or fill over
// a whole rectangle goes to the rows at once.
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace nuv {

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
constexpr uint32_t BI_RGB = 0;
constexpr unsigned DIB_RGB_COLORS = 0;

struct TDIBSectionObject : TBitmapObject {
    std::vector<uint8_t> Bits;  // rows of RowStride bytes, bottom row first: blue, green, red
    int RowStride = 0;

    void BeginDraw(const TRect& rect, bool reads) override;
    void EndDraw(const TRect& rect, bool drew) override;
    bool PutPixels(const TRect& rect, const TPixel* from, size_t fromStride) override;

private:
    uint8_t* RowBits(int y, int x) { return Bits.data() + size_t(Buffer.Height - 1 - y) * size_t(RowStride) + size_t(x) * 3; }
};

// Only uncompressed, bottom-up 24-bit sections of a positive size are made;
// anything else, or a size beyond what memory can hold, returns null.
// The memory starts black. dc, section and offset are unused.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* info, unsigned usage, void** bits, void* section,
                         uint32_t offset);

}  // namespace nuv
