#include "platform/gdi/DibSection.h"

#include <algorithm>
#include <cstring>

namespace nuv {

namespace {
// Largest section accepted: far above any window surface, small enough
// that a bad header cannot ask for gigabytes.
constexpr int64_t kMaxSectionBytes = int64_t(1) << 28;

// Eight pixels at a time as three little-endian 64-bit words: the per-byte
// loop was the whole cost of drawing on a section.
void PackRow(const TPixel* src, uint8_t* dst, int count)
{
    int x = 0;
    for (; x + 8 <= count; x += 8, src += 8, dst += 24) {
        uint64_t p[8];
        for (int i = 0; i < 8; ++i)
            p[i] = src[i] & 0xFFFFFFu;
        uint64_t words[3] = {p[0] | p[1] << 24 | p[2] << 48, p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56,
                             p[5] >> 8 | p[6] << 16 | p[7] << 40};
        std::memcpy(dst, words, sizeof words);
    }
    for (; x < count; ++x, ++src, dst += 3) {
        dst[0] = uint8_t(*src);
        dst[1] = uint8_t(*src >> 8);
        dst[2] = uint8_t(*src >> 16);
    }
}

void UnpackRow(const uint8_t* src, TPixel* dst, int count)
{
    int x = 0;
    for (; x + 4 <= count; x += 4, src += 12, dst += 4) {
        uint32_t w[3];
        std::memcpy(w, src, sizeof w);
        dst[0] = 0xFF000000u | (w[0] & 0xFFFFFFu);
        dst[1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
        dst[2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
        dst[3] = 0xFF000000u | w[2] >> 8;
    }
    for (; x < count; ++x, ++dst, src += 3)
        *dst = 0xFF000000u | TPixel(src[2]) << 16 | TPixel(src[1]) << 8 | src[0];
}
}  // namespace

void TDIBSectionObject::BeginDraw(const TRect& rect, bool reads)
{
    if (!reads)
        return;
    TRect r = rect.Intersect(Buffer.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y)
        UnpackRow(RowBits(y, r.Left), Buffer.Row(y) + r.Left, r.Width());
}

void TDIBSectionObject::EndDraw(const TRect& rect, bool drew)
{
    if (!drew)
        return;
    // Only pixel bytes go back: the padding at the end of each row is the
    // caller's, as every other byte of the memory.
    TRect r = rect.Intersect(Buffer.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y)
        PackRow(Buffer.Row(y) + r.Left, RowBits(y, r.Left), r.Width());
}

bool TDIBSectionObject::PutPixels(const TRect& rect, const TPixel* from, size_t fromStride)
{
    // Buffer is only a working copy, filled again by every access that reads.
    if (rect.Intersect(Buffer.BoundsRect()) != rect)
        return false;
    for (int y = rect.Top; y < rect.Bottom; ++y, from += fromStride)
        PackRow(from, RowBits(y, rect.Left), rect.Width());
    return true;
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
