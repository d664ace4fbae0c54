/*
 * Implements channels, which are bottom-up raw bitmaps. TProChannel keeps the size and the
 * allocation flag, and subclasses obtain and release the memory through AllocateData and FreeData.
 * TChannel keeps one byte a pixel and a 1024-byte palette in heap arrays. It reads them from a
 * header, palette and pixels stream, checking each length before allocating, and writes them back.
 * TRGBChannel keeps three bytes a pixel in a bitmap section with a canvas selected on it.
 * BlendChannel mixes an 8-bit channel's palette colours into those 24-bit pixels row by row.
 */
#include "controls/EXTChannels.h"

#include <cstring>
#include <limits>

#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Stream.h"

namespace nuv {

const char* const SChannelDepth = "Channels support 256-colors bitmaps only!";
const char* const SChannelFormat = "Invalid stream format!";
const char* const SChannelSection = "Unable to Create DIB Section!";

namespace {

// 256 entries of 4 bytes each.
constexpr int kPaletteBytes = 1024;

// A channel stream that ends early is a bad stream, not a picture with a
// black tail: nothing is allocated for bytes the stream does not hold.
void ReadExactly(TStream& stream, void* buffer, int64_t count)
{
    if (stream.Read(buffer, count) != count)
        throw EChannelError(SChannelFormat);
}

void RequireRemaining(TStream& stream, int64_t count)
{
    // Lengths are checked against the bytes left in the stream before anything is allocated, so a
    // header claiming a huge picture fails here instead of allocating memory for it.
    if (stream.Size() - stream.Position() < count)
        throw EChannelError(SChannelFormat);
}

}  // namespace

// ---- TProChannel ----

void TProChannel::SetAllocated(bool value)
{
    // Asking for the current state returns at once, so there is no reallocation and no OnChange
    // call.
    if (value == FAllocated)
        return;
    if (value)
        AllocateData();
    else
        FreeData();
    // The flag is set only after AllocateData returns; if that throws, the channel stays marked
    // empty.
    FAllocated = value;
}

void TProChannel::SetSize(TPoint size)
{
    int width = std::max(size.X, 0);
    int height = std::max(size.Y, 0);
    if (width == FWidth && height == FHeight)
        return;
    // The old state is remembered, the memory is freed, the size is changed, and memory is
    // allocated again at the new size if it was allocated before. The pixels are always lost.
    bool allocated = FAllocated;
    SetAllocated(false);
    FWidth = width;
    FHeight = height;
    SetAllocated(allocated);
}

int64_t TProChannel::DataSize() const
{
    int64_t stride = RowStride();
    // Saturates instead of overflowing. For scale, a 9-pixel row of one byte a pixel has a stride
    // of 12.
    if (FHeight > 0 && stride > std::numeric_limits<int64_t>::max() / FHeight)
        return std::numeric_limits<int64_t>::max();
    return stride * FHeight;
}

// ---- TChannel ----

TChannel::TChannel(bool ignorePalette) : TProChannel(1), FIgnorePalette(ignorePalette) {}

TChannel::~TChannel()
{
    // Nobody is told about memory released while the channel goes away.
    OnChange = nullptr;
    // OnChange is cleared first, so the FreeData below reaches no handler while the channel is
    // destroyed.
    SetAllocated(false);
}

void TChannel::AllocateData()
{
    FData = std::make_unique<uint8_t[]>(size_t(DataSize()));
    // The palette is allocated even when it is ignored; make_unique value-initialises it, so it
    // starts zeroed.
    FPalette = std::make_unique<uint8_t[]>(kPaletteBytes);
    FBits = FData.get();
}

void TChannel::FreeData()
{
    FData.reset();
    FPalette.reset();
    FBits = nullptr;
    OnChange(this);
}

void TChannel::Assign(const TPersistent* Source)
{
    // Self-assignment must return here, because the SetAllocated(false) below would wipe the
    // source.
    if (Source == this)
        return;
    // Emptying first means a source that is not a channel, or is unallocated, leaves this channel
    // empty.
    SetAllocated(false);
    auto* source = dynamic_cast<const TChannel*>(Source);
    if (!source || !source->Allocated())
        return;
    SetSize({source->Width(), source->Height()});
    SetAllocated(true);
    std::memcpy(FPalette.get(), source->Palette(), kPaletteBytes);
    std::memcpy(FBits, source->Bits(), size_t(DataSize()));
    OnChange(this);
}

void TChannel::ReadData(TStream& stream)
{
    // Emptied first, so any exception below leaves the channel empty.
    SetAllocated(false);
    uint8_t size[4];
    ReadExactly(stream, size, 4);
    // Zeroed, so entries the stream does not supply and each entry's fourth byte stay 0.
    uint8_t palette[kPaletteBytes] = {};
    // The first four bytes give the header size: 0 is an empty channel (what WriteData writes), 12
    // is a core header and 40 is an info header.
    switch (GetLE<uint32_t>(size)) {
    case 0:
        return;
    case 12:
        ReadCoreHeader(stream, palette);
        break;
    case 40:
        ReadInfoHeader(stream, palette);
        break;
    default:
        throw EChannelError(SChannelFormat);
    }
    ReadPixels(stream, palette);
}

void TChannel::ReadCoreHeader(TStream& stream, uint8_t* palette)
{
    uint8_t h[8];
    ReadExactly(stream, h, sizeof h);
    // Offsets are counted from after the size field: width at 0, height at 2, bit count at 6.
    SetSize({GetLE<uint16_t>(h), GetLE<uint16_t>(h, 2)});
    if (GetLE<uint16_t>(h, 6) != 8)
        throw EChannelError(SChannelDepth);
    // The core palette holds 256 three-byte entries, which are widened to four bytes with the
    // fourth left at 0.
    uint8_t triples[768];
    ReadExactly(stream, triples, sizeof triples);
    for (int i = 0; i < 256; ++i)
        std::memcpy(palette + 4 * i, triples + 3 * i, 3);
}

void TChannel::ReadInfoHeader(TStream& stream, uint8_t* palette)
{
    uint8_t h[36];
    ReadExactly(stream, h, sizeof h);
    auto width = GetLE<int32_t>(h);
    auto height = GetLE<int32_t>(h, 4);
    // Negative heights are rejected, so only bottom-up data is accepted.
    if (width < 0 || height < 0)
        throw EChannelError(SChannelFormat);
    SetSize({width, height});
    if (GetLE<uint16_t>(h, 10) != 8)
        throw EChannelError(SChannelDepth);
    // A colours-used value of 0 means 256.
    uint32_t used = GetLE<uint32_t>(h, 28);
    int64_t count = used == 0 ? 256 : used;
    RequireRemaining(stream, 4 * count);
    // Entries beyond 256 have no slot; the pixels follow all of them.
    int64_t kept = std::min<int64_t>(count, 256);
    ReadExactly(stream, palette, 4 * kept);
    // For example, with 300 entries, 256 are read and the other 176 (704 bytes) are skipped. With
    // 16 entries, 16 are read and the remaining 240 stay zero.
    stream.Seek(4 * (count - kept), soCurrent);
    for (int64_t i = 0; i < kept; ++i)
        palette[4 * i + 3] = 0;
}

void TChannel::ReadPixels(TStream& stream, const uint8_t* palette)
{
    // Checked before allocation, with the new size already in effect from the header.
    RequireRemaining(stream, DataSize());
    SetAllocated(true);
    // When the palette is ignored, the channel's palette keeps its zeroed contents.
    if (!FIgnorePalette)
        std::memcpy(FPalette.get(), palette, kPaletteBytes);
    ReadExactly(stream, FBits, DataSize());
    OnChange(this);
}

void TChannel::WriteData(TStream& stream) const
{
    uint8_t h[40] = {};
    if (!Allocated()) {
        // An empty channel writes only the zero size field, which ReadData reads back as case 0.
        stream.WriteBuffer(h, 4);
        return;
    }
    // The header fields are size 40, width, height, 1 plane, 8 bits and 256 colours used; every
    // other field stays zero.
    PutLE(h, 0, uint32_t(40));
    PutLE(h, 4, int32_t(Width()));
    PutLE(h, 8, int32_t(Height()));
    PutLE(h, 12, uint16_t(1));
    PutLE(h, 14, uint16_t(8));
    PutLE(h, 32, uint32_t(256));
    stream.WriteBuffer(h, sizeof h);
    uint8_t palette[kPaletteBytes];
    std::memcpy(palette, FPalette.get(), kPaletteBytes);
    // Only the copy that is written has its fourth bytes zeroed; the channel's own palette is
    // untouched.
    for (int i = 0; i < 256; ++i)
        palette[4 * i + 3] = 0;
    stream.WriteBuffer(palette, kPaletteBytes);
    stream.WriteBuffer(FBits, DataSize());
}

void TChannel::LoadFromBitmapStream(TStream& stream)
{
    uint8_t fileHeader[14];
    // A short file header empties the channel before raising, just as ReadData does on failure.
    if (stream.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) {
        SetAllocated(false);
        throw EChannelError(SChannelFormat);
    }
    ReadData(stream);
}

bool TChannel::StoresData(const TPersistent* ancestor) const
{
    // The data is stored when the ancestor is no channel and this one is allocated, or when
    // exactly one of the two is allocated. With both allocated, it is stored if the size or
    // IgnorePalette differs, if a used palette differs, or if the pixels differ.
    auto* other = dynamic_cast<const TChannel*>(ancestor);
    if (!other)
        return Allocated();
    if (!Allocated() || !other->Allocated())
        return Allocated() != other->Allocated();
    if (Width() != other->Width() || Height() != other->Height() || IgnorePalette() != other->IgnorePalette())
        return true;
    if (!IgnorePalette() && std::memcmp(Palette(), other->Palette(), kPaletteBytes) != 0)
        return true;
    return std::memcmp(Bits(), other->Bits(), size_t(DataSize())) != 0;
}

// ---- TRGBCanvas ----

TRGBCanvas::TRGBCanvas(HBITMAP bitmap) : FDC(CreateCompatibleDC(nullptr))
{
    // The previous selection is kept so the destructor can restore it before deleting the context.
    FOldBitmap = SelectObject(FDC, bitmap);
    SetHandle(FDC);
}

TRGBCanvas::~TRGBCanvas()
{
    // The bitmap is selected out and the handle cleared before DeleteDC, so the canvas holds no
    // deleted context.
    SelectObject(FDC, FOldBitmap);
    SetHandle(nullptr);
    DeleteDC(FDC);
}

// ---- TRGBChannel ----

TRGBChannel::~TRGBChannel() { SetAllocated(false); }

void TRGBChannel::AllocateData()
{
    BITMAPINFOHEADER info;
    info.biWidth = Width();
    // A positive height gives a bottom-up section, which matches the row order ScanAddress
    // assumes.
    info.biHeight = Height();
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Raised before any member is set, so FAllocated stays false.
    if (!handle)
        throw EChannelError(SChannelSection);
    FBitmapHandle = handle;
    FBits = static_cast<uint8_t*>(bits);
    FCanvas = std::make_unique<TRGBCanvas>(handle);
}

void TRGBChannel::FreeData()
{
    // The canvas goes first, which selects the section out of its context before DeleteObject.
    FCanvas.reset();
    DeleteObject(FBitmapHandle);
    FBitmapHandle = nullptr;
    FBits = nullptr;
}

void TRGBChannel::BlendChannel(const TRect& clipRect, TPoint position, const TChannel* source, uint8_t alpha)
{
    TRect d = BoundsRect().Intersect(clipRect);
    if (!Allocated() || !source || !source->Allocated() || source->IgnorePalette() || d.IsEmpty())
        return;
    // The rectangle is clipped first to this channel's bounds and clipRect, then to the source
    // placed at position.
    d = d.Intersect(Bounds(position.X, position.Y, source->Width(), source->Height()));
    if (d.IsEmpty())
        return;
    const uint8_t* palette = source->Palette();
    const int a = alpha;
    const int width = d.Width();
    uint8_t* dstRow = ScanAddress(d.Left, d.Bottom);
    // The source row is shifted by position. For example, position (10, 5) with d.Bottom 20 starts
    // at source row 15 in ScanAddress terms, which is picture row 14.
    const uint8_t* srcRow = source->ScanAddress(d.Left - position.X, d.Bottom - position.Y);
    // Bottom row first, forward in memory, two running pointers.
    for (int k = 0; k < d.Height(); ++k, dstRow += RowStride(), srcRow += source->RowStride()) {
        uint8_t* dst = dstRow;
        for (int x = 0; x < width; ++x, dst += 3) {
            // Each source byte indexes a 4-byte palette entry, whose blue, green and red bytes
            // meet the destination's bytes in the same order.
            const uint8_t* p = palette + 4 * srcRow[x];
            for (int c = 0; c < 3; ++c)
                dst[c] = uint8_t(((p[c] - dst[c]) * a + dst[c] * 256) >> 8);
        }
    }
}

}  // namespace nuv
