#include "platform/gdi/DibSection.h"

#include <algorithm>

namespace nuv {

namespace {
// Largest section accepted: far above any window surface, small enough
// that a bad header cannot ask for gigabytes.
constexpr int64_t kMaxSectionBytes = int64_t(1) << 28;
}  // namespace

void TDIBSectionObject::BeginDraw(const TRect& rect, bool reads)
{
    if (!reads)
        return;
    TRect r = rect.Intersect(Buffer.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint8_t* src = Bits.data() + size_t(Buffer.Height - 1 - y) * size_t(RowStride) + size_t(r.Left) * 3;
        TPixel* dst = Buffer.Row(y) + r.Left;
        for (int x = r.Left; x < r.Right; ++x, ++dst, src += 3)
            *dst = 0xFF000000u | TPixel(src[2]) << 16 | TPixel(src[1]) << 8 | src[0];
    }
}

void TDIBSectionObject::EndDraw(const TRect& rect, bool drew)
{
    if (!drew)
        return;
    // Only pixel bytes go back: the padding at the end of each row is the
    // caller's, as every other byte of the memory.
    TRect r = rect.Intersect(Buffer.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        const TPixel* src = Buffer.Row(y) + r.Left;
        uint8_t* dst = Bits.data() + size_t(Buffer.Height - 1 - y) * size_t(RowStride) + size_t(r.Left) * 3;
        for (int x = r.Left; x < r.Right; ++x, ++src, dst += 3) {
            dst[0] = uint8_t(*src);
            dst[1] = uint8_t(*src >> 8);
            dst[2] = uint8_t(*src >> 16);
        }
    }
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER* info, unsigned, void** bits, void*, uint32_t)
{
    if (bits)
        *bits = nullptr;
    if (!info || info->biSize != 40 || info->biBitCount != 24 || info->biCompression != BI_RGB ||
        info->biWidth <= 0 || info->biHeight <= 0)
        return nullptr;
    int64_t stride = (int64_t(info->biWidth) * 3 + 3) / 4 * 4;
    if (stride * info->biHeight > kMaxSectionBytes)
        return nullptr;
    auto* section = new TDIBSectionObject;
    section->RowStride = int(stride);
    section->Bits.assign(size_t(stride) * size_t(info->biHeight), 0);
    section->Buffer.Resize(info->biWidth, info->biHeight);
    if (bits)
        *bits = section->Bits.data();
    return section;
}

}  // namespace nuv
