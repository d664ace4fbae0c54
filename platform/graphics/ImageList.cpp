/*
 * Keeps equal-sized images, each with a transparency byte per pixel and an Opaque flag. It
 * converts them to and from a stream form: a 28-byte "IL" header, then a colour bitmap and a mask
 * bitmap with the images four to a row. Add cuts a strip bitmap into Width-wide pieces, and
 * AddPixels copies one image into a list-sized entry. ReadData builds a separate list and moves
 * its images in only after every check passed.
 */
#include "platform/graphics/ImageList.h"

#include <algorithm>

#include "platform/graphics/BmpCodec.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TImageList::SetWidth(int value)
{
    if (value == FWidth)
        return;
    // Sizes below 1 become 1; any real change drops the images, since they have the old size.
    FWidth = std::max(value, 1);
    Clear();
}

void TImageList::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = std::max(value, 1);
    Clear();
}

void TImageList::Clear() { FImages.clear(); }

int TImageList::AddPixels(const TPixelBuffer& image, const std::vector<uint8_t>& transparent)
{
    Entry entry;
    entry.Pixels.Resize(FWidth, FHeight);
    entry.Transparent.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
    // Only the overlap is copied; rows and columns past a smaller image keep what Resize gave them
    // and stay opaque.
    for (int y = 0; y < FHeight && y < image.Height; ++y)
        for (int x = 0; x < FWidth && x < image.Width; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x);
            // The source index uses the image's own width, the destination the list's, so a wider
            // image is cropped rather than wrapped.
            size_t j = static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x);
            entry.Pixels.Pixels[i] = image.Pixels[j];
            // A transparency vector shorter than the image counts the missing pixels as opaque.
            entry.Transparent[i] = j < transparent.size() ? transparent[j] : 0;
        }
    // Opaque lets Draw pass no mask at all.
    entry.Opaque = std::none_of(entry.Transparent.begin(), entry.Transparent.end(), [](uint8_t t) { return t != 0; });
    FImages.push_back(std::move(entry));
    return Count() - 1;
}

int TImageList::Add(const TBitmap* image, const TBitmap* mask)
{
    if (!image || image->Empty())
        return -1;
    int first = Count();
    // Only whole pieces are taken: a 40-pixel-wide image with Width 16 gives pieces at 0 and 16
    // and drops the last 8 columns. An image narrower than Width adds nothing and returns -1.
    for (int left = 0; left + FWidth <= image->Width(); left += FWidth) {
        TPixelBuffer piece;
        piece.Resize(FWidth, FHeight);
        std::vector<uint8_t> transparent(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
        for (int y = 0; y < FHeight && y < image->Height(); ++y)
            for (int x = 0; x < FWidth; ++x) {
                piece.Row(y)[x] = image->ScanLine(y)[left + x];
                bool inMask = mask && y < mask->Height() && left + x < mask->Width();
                transparent[static_cast<size_t>(y * FWidth + x)] =
                    inMask && (mask->ScanLine(y)[left + x] & 0xFFFFFFu) != 0;
            }
        AddPixels(piece, transparent);
    }
    return Count() > first ? first : -1;
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool) const
{
    if (!canvas || index < 0 || index >= Count())
        return;
    const Entry& entry = FImages[static_cast<size_t>(index)];
    canvas->BlitPixels(x, y, entry.Pixels, entry.Pixels.BoundsRect(), entry.Opaque ? nullptr : entry.Transparent.data());
    canvas->Changed();
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const
{
    if (!bitmap || index < 0 || index >= Count())
        return;
    // Only the pixels are copied; the transparency bytes do not go into the bitmap.
    bitmap->Pixels() = FImages[static_cast<size_t>(index)].Pixels;
    bitmap->PixelsChanged();
}

namespace {

constexpr uint16_t kStreamVersion = 0x0101;
constexpr uint16_t kFlagMask = 0x0001;
constexpr uint16_t kStreamFlags = 0x10FF;  // masked, device-dependent colour
constexpr int kImagesPerRow = 4;
// Header layout: 'I','L' at 0, then 16-bit little-endian fields at 2 (version), 4 (count), 6
// (capacity), 8 (AllocBy), 10 (width), 12 (height) and 18 (flags).
constexpr int kHeaderSize = 28;
constexpr int kTrailerSize = 22;
constexpr int kMaxSide = 256;
constexpr int kMaxCapacity = 4096;

[[noreturn]] void Invalid(const char* why) { throw EInvalidGraphic(std::string("Image list is not valid: ") + why); }

// True when the first count images of w x h pixels all lie inside the bitmap.
bool HoldsImages(const TPixelBuffer& bitmap, int count, int w, int h)
{
    // E.g. 6 images need 4 columns and 2 rows, so a bitmap at least 4w wide and 2h high; 0 images
    // always fit.
    int columns = std::min(count, kImagesPerRow);
    int rows = (count + kImagesPerRow - 1) / kImagesPerRow;
    return columns * w <= bitmap.Width && rows * h <= bitmap.Height;
}

}  // namespace

void TImageList::ReadData(TStream& stream)
{
    uint8_t h[kHeaderSize];
    stream.ReadBuffer(h, kHeaderSize);
    if (h[0] != 'I' || h[1] != 'L' || GetLE<uint16_t>(h, 2) != kStreamVersion)
        Invalid("header");
    int count = GetLE<uint16_t>(h, 4);
    int capacity = GetLE<uint16_t>(h, 6);
    int allocBy = GetLE<uint16_t>(h, 8);
    int width = GetLE<uint16_t>(h, 10);
    int height = GetLE<uint16_t>(h, 12);
    // Only bit 0 of the flags is read; without it there is no mask bitmap, and every pixel loads
    // opaque.
    bool masked = (GetLE<uint16_t>(h, 18) & kFlagMask) != 0;
    // Sides must be 1..256, and count may not exceed capacity, which may not exceed 4096.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || count > capacity || capacity > kMaxCapacity)
        Invalid("header");

    TBmpImage colour = ReadBmp(stream);
    TBmpImage mask;
    if (masked)
        mask = ReadBmp(stream);
    uint8_t trailer[kTrailerSize];
    // The trailer is read only to consume its bytes; its contents are not checked.
    stream.ReadBuffer(trailer, kTrailerSize);
    // Checked before any copying, so the Row(top + y)[left + x] reads below stay inside both
    // bitmaps.
    if (!HoldsImages(colour.Pixels, count, width, height) || (masked && !HoldsImages(mask.Pixels, count, width, height)))
        Invalid("bitmap too small");

    // An owner-less scratch list: if anything below throws, it is discarded and this list keeps
    // its images.
    TImageList loaded(nullptr);
    loaded.FWidth = width;
    loaded.FHeight = height;
    for (int k = 0; k < count; ++k) {
        // E.g. image 5 at width 16: left = 5 % 4 * 16 = 16 and top = 5 / 4 * height = height, the
        // second slot of the second row.
        int left = k % kImagesPerRow * width;
        int top = k / kImagesPerRow * height;
        TPixelBuffer piece;
        piece.Resize(width, height);
        std::vector<uint8_t> transparent(size_t(width) * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                piece.Row(y)[x] = colour.Pixels.Row(top + y)[left + x];
                if (masked)
                    transparent[size_t(y) * size_t(width) + size_t(x)] = (mask.Pixels.Row(top + y)[left + x] & 0xFFFFFFu) != 0;
            }
        loaded.AddPixels(piece, transparent);
    }
    FWidth = width;
    FHeight = height;
    // An AllocBy of 0 in the stream becomes 1.
    FAllocBy = std::max(allocBy, 1);
    FImages = std::move(loaded.FImages);
}

void TImageList::WriteData(TStream& stream) const
{
    int count = Count();
    // The bitmaps get room for AllocBy spare slots: 5 images with AllocBy 4 give capacity 9, so 3
    // rows and a bitmap 4 * Width by 3 * Height.
    int capacity = count + FAllocBy;
    int rows = (capacity + kImagesPerRow - 1) / kImagesPerRow;
    TPixelBuffer colour, mask;
    colour.Resize(kImagesPerRow * FWidth, rows * FHeight, 0);
    mask.Resize(kImagesPerRow * FWidth, rows * FHeight, 0xFFFFFFFFu);  // unused slots: transparent
    for (int k = 0; k < count; ++k) {
        const Entry& entry = FImages[size_t(k)];
        int left = k % kImagesPerRow * FWidth;
        int top = k / kImagesPerRow * FHeight;
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                colour.Row(top + y)[left + x] = entry.Pixels.Row(y)[x];
                bool clear = entry.Transparent[size_t(y) * size_t(FWidth) + size_t(x)] != 0;
                // White marks a transparent pixel and black an opaque one. ReadData tests only the
                // low 24 bits, so this round-trips.
                mask.Row(top + y)[left + x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
            }
    }
    uint8_t h[kHeaderSize] = {'I', 'L'};
    PutLE(h, 2, kStreamVersion);
    PutLE(h, 4, uint16_t(count));
    PutLE(h, 6, uint16_t(capacity));
    PutLE(h, 8, uint16_t(FAllocBy));
    PutLE(h, 10, uint16_t(FWidth));
    PutLE(h, 12, uint16_t(FHeight));
    std::fill(h + 14, h + 18, 0xFF);  // no background colour
    PutLE(h, 18, kStreamFlags);
    std::fill(h + 20, h + 28, 0xFF);  // no overlay images
    stream.WriteBuffer(h, kHeaderSize);
    WriteBmp(stream, colour, pf32bit, {});
    // The mask is written as a 1-bit bitmap whose palette is black then white, the two values used
    // above.
    WriteBmp(stream, mask, pf1bit, {clBlack, clWhite});
    uint8_t trailer[kTrailerSize] = {};
    stream.WriteBuffer(trailer, kTrailerSize);
}

}  // namespace nuv
