/*
 * Reads and writes BMP files. ReadBmp parses the 14-byte file header and then the info header,
 * checks it, and picks up bit-field masks and the palette in file order while counting the bytes
 * consumed. It then skips to the pixel offset and decodes each stored row through a TRowDecoder
 * into a TPixelBuffer, whose words hold alpha, red, green and blue from the top byte down.
 * WriteBmp maps the requested format to 1, 4, 8, 24 or 32 bits and builds or trims a palette for
 * the paletted depths. It assembles the whole file in memory, with a 40-byte header, bottom-up
 * rows and no compression, and writes it once. Every rejected input throws EInvalidGraphic through
 * Invalid.
 */
#include "platform/graphics/BmpCodec.h"

#include <bit>
#include <algorithm>
#include <climits>
#include <span>
#include <unordered_map>

#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {

// Compression codes of the info header; only these three are accepted, and only for the depths
// CheckHeader allows them with.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
// Sizes in bytes: the file header, the 12-byte core header with 16-bit sides, the 40-byte info
// header, and the largest accepted header, which also sizes the buffer h in ReadInfoHeader.
constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
constexpr int kLargestHeaderSize = 124;  // the V5 header
// Caps what a header may ask us to allocate; the game's pictures are far below.
constexpr int64_t kMaxSide = 32767;
// Two to the 26th, 67,108,864 pixels, which bounds the decoded buffer; with both sides at most
// kMaxSide the product is computed in int64 without overflow.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Every rejection goes through here, so each message starts the same way and ReadBmp returns
// nothing on a bad file.
[[noreturn]] void Invalid(const char* why) { throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + why); }

void ReadExactly(TStream& stream, void* buffer, int64_t count)
{
    // A short read means a truncated file, never a partial result.
    if (stream.Read(buffer, count) != count)
        Invalid("file ends early");
}

// One colour channel described by a bit mask, scaled to 0..255.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    // Shift is the position of the mask's lowest set bit and Max is the field's largest value once
    // shifted down. Example: 0x7C00 gives Shift 10 and Max 31. A zero mask leaves Max at 0, which
    // Get treats as an absent channel.
    explicit TChannel(uint32_t mask = 0) : Mask(mask)
    {
        if (mask) {
            Shift = std::countr_zero(mask);
            Max = mask >> Shift;
        }
    }
    uint8_t Get(uint32_t value) const
    {
        if (!Max)
            return 0;
        // Scales 0..Max to 0..255 with rounding. For Max 31, a field of 16 gives (16 * 255 + 15) /
        // 31 = 132, and 31 gives 255. The 64-bit product keeps masks up to 32 bits wide from
        // overflowing.
        return static_cast<uint8_t>((uint64_t((value & Mask) >> Shift) * 255 + Max / 2) / Max);
    }
};

// Height stays signed until CheckHeader turns a negative height into TopDown. Core marks the
// 12-byte header, whose palette entries are three bytes. HasMasks tells that the header itself
// carried the red, green and blue masks.
struct TBmpHeader {
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    uint32_t Compression = kBiRgb;
    uint32_t ColorsUsed = 0;
    bool Core = false;
    uint32_t Masks[4] = {};  // red, green, blue, alpha
    bool HasMasks = false;
};

// Reads the size word and then exactly the rest of the header, so consumed grows by the declared
// size and the stream is left at the next structure. Any size from 40 to 124 is taken as an info
// header of that length; only the fields it reaches are read.
TBmpHeader ReadInfoHeader(TStream& stream, int64_t& consumed)
{
    uint8_t sizeBytes[4];
    ReadExactly(stream, sizeBytes, 4);
    uint32_t size = GetLE<uint32_t>(sizeBytes);
    if (size != kCoreHeaderSize && (size < kInfoHeaderSize || size > kLargestHeaderSize))
        Invalid("unknown header");
    uint8_t h[kLargestHeaderSize] = {};
    ReadExactly(stream, h + 4, size - 4);
    consumed += size;

    TBmpHeader header;
    // Core header: unsigned 16-bit sides and no compression or colour count, so the defaults
    // kBiRgb and 0 stay.
    if (size == kCoreHeaderSize) {
        header.Core = true;
        header.Width = GetLE<uint16_t>(h, 4);
        header.Height = GetLE<uint16_t>(h, 6);
        if (GetLE<uint16_t>(h, 8) != 1)
            Invalid("planes");
        header.BitCount = GetLE<uint16_t>(h, 10);
        return header;
    }
    // Info header: signed 32-bit sides, where a negative height marks top-down rows.
    header.Width = GetLE<int32_t>(h, 4);
    header.Height = GetLE<int32_t>(h, 8);
    if (GetLE<uint16_t>(h, 12) != 1)
        Invalid("planes");
    header.BitCount = GetLE<uint16_t>(h, 14);
    header.Compression = GetLE<uint32_t>(h, 16);
    header.ColorsUsed = GetLE<uint32_t>(h, 32);
    // Headers of 52 bytes or more carry the three colour masks at offset 40, and from 56 bytes the
    // alpha mask too; a plain 40-byte header leaves them to ReadBitfieldMasks.
    if (size >= 52) {
        for (int i = 0; i < 3; ++i)
            header.Masks[i] = GetLE<uint32_t>(h, 40 + 4 * i);
        header.HasMasks = true;
    }
    if (size >= 56)
        header.Masks[3] = GetLE<uint32_t>(h, 52);
    return header;
}

// Normalises the sign of the height and rejects sizes and depth/compression pairs the decoder
// cannot handle. Example: height -100 becomes 100 with TopDown set. 32767 by 32767 passes the side
// limits but is caught by the pixel cap.
void CheckHeader(TBmpHeader& header)
{
    if (header.Height < 0) {
        header.TopDown = true;
        header.Height = -header.Height;
    }
    if (header.Width <= 0 || header.Height <= 0 || header.Width > kMaxSide || header.Height > kMaxSide
        || header.Width * header.Height > kMaxPixels)
        Invalid("size");
    // Paletted and 24-bit pictures must be uncompressed; 16- and 32-bit ones may also use bit
    // fields, but never with a core header.
    switch (header.BitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (header.Compression != kBiRgb)
            Invalid("compressed bitmaps are not supported");
        break;
    case 16:
    case 32:
        if (header.Core)
            Invalid("depth");
        if (header.Compression != kBiRgb && header.Compression != kBiBitfields
            && header.Compression != kBiAlphaBitfields)
            Invalid("compressed bitmaps are not supported");
        break;
    default:
        Invalid("depth");
    }
}

// Depths above 8 have no palette. The count is ColorsUsed when set, else 2 to the BitCount, and
// may not exceed that, so an 8-bit file claiming 300 colours is rejected. Entries are stored blue,
// green, red, with a fourth unused byte except in core files.
std::vector<TColor> ReadPalette(TStream& stream, const TBmpHeader& header, int64_t& consumed)
{
    if (header.BitCount > 8)
        return {};
    uint32_t full = 1u << header.BitCount;
    uint32_t count = header.ColorsUsed ? header.ColorsUsed : full;
    if (count > full)
        Invalid("palette");
    int entrySize = header.Core ? 3 : 4;
    std::vector<uint8_t> raw(size_t(count) * size_t(entrySize));
    ReadExactly(stream, raw.data(), int64_t(raw.size()));
    consumed += int64_t(raw.size());
    std::vector<TColor> palette(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = raw.data() + size_t(i) * size_t(entrySize);
        palette[i] = RGB(e[2], e[1], e[0]);
    }
    return palette;
}

// Settles Masks before FormatOf and the decoder read them. Uncompressed 16-bit pictures get the
// 5-5-5 layout. Uncompressed 32-bit ones keep whatever the header held, because the decoder copies
// their words directly. For bit-field files whose header lacked the masks, three masks are read
// from the bytes that follow the header, or four when alpha is included.
void ReadBitfieldMasks(TStream& stream, TBmpHeader& header, int64_t& consumed)
{
    if (header.Compression == kBiRgb) {
        if (header.BitCount == 16) {
            header.Masks[0] = 0x7C00;
            header.Masks[1] = 0x03E0;
            header.Masks[2] = 0x001F;
            header.Masks[3] = 0;
        }
        return;
    }
    // A 40-byte header keeps its masks right after it.
    if (!header.HasMasks) {
        int count = header.Compression == kBiAlphaBitfields ? 4 : 3;
        uint8_t raw[16];
        ReadExactly(stream, raw, 4 * count);
        consumed += 4 * count;
        for (int i = 0; i < count; ++i)
            header.Masks[i] = GetLE<uint32_t>(raw, 4 * i);
    }
}

// A 16-bit file with the 5-5-5 green mask reports pf15bit and other 16-bit masks report pf16bit;
// the only depth left for the default is 32.
TPixelFormat FormatOf(const TBmpHeader& header)
{
    switch (header.BitCount) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return header.Masks[1] == 0x03E0 ? pf15bit : pf16bit;
    case 24:
        return pf24bit;
    default:
        return pf32bit;
    }
}

// Four bytes of a row in the file's (little-endian) order; compilers make
// this one load. Unchecked: a row is read whole before it is decoded.
uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Turns the file's rows into pixels, one row at a time.
class TRowDecoder {
public:
    // Keeps header by reference, so the header must outlive the decoder, as it does in ReadBmp.
    // Palette colours are converted to pixels once here rather than once per pixel. FRgb32 marks
    // plain 32-bit files, whose words need no channel scaling.
    TRowDecoder(const TBmpHeader& header, const std::vector<TColor>& palette)
        : FHeader(header), FRed(header.Masks[0]), FGreen(header.Masks[1]), FBlue(header.Masks[2]),
          FAlpha(header.Masks[3]), FRgb32(header.BitCount == 32 && header.Compression == kBiRgb)
    {
        FColours.resize(palette.size());
        for (size_t i = 0; i < palette.size(); ++i)
            FColours[i] = ColorToPixel(palette[i]);
    }

    void Decode(std::span<const uint8_t> row, TPixel* dst, int width)
    {
        const uint8_t* src = row.data();
        switch (FHeader.BitCount) {
        case 1:
        case 4:
        case 8: {
            const int bpp = FHeader.BitCount;
            for (int x = 0; x < width; ++x) {
                int bit = x * bpp;
                // Pixels are packed from the high bits of each byte. Example at 4 bits: x = 2
                // gives bit 8, which is byte 1 shifted right by 4, its high nibble; x = 3 gives
                // bit 12, which is byte 1 unshifted, its low nibble. An index past the palette
                // gives opaque black.
                unsigned index = (src[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1u << bpp) - 1);
                dst[x] = index < FColours.size() ? FColours[index] : 0xFF000000u;
            }
            break;
        }
        case 24: {
            // A pixel's bytes B, G, R and the next one's first, read as one
            // word; the row's last pixel may have no byte after it.
            int x = 0;
            for (; x + 1 < width; ++x, src += 3)
                dst[x] = 0xFF000000u | (Load32(src) & 0xFFFFFFu);
            if (x < width)
                dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
            break;
        }
        case 16:
        case 32:
            for (int x = 0; x < width; ++x) {
                // 16-bit words are assembled from two little-endian bytes; every channel is then
                // taken through its mask and scaled to 0..255.
                uint32_t v = FHeader.BitCount == 16 ? uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8
                                                    : Load32(src + 4 * size_t(x));
                if (FRgb32) {
                    dst[x] = v;  // bytes B, G, R and the fourth byte
                    // Remembers whether any fourth byte was non-zero, for Finish.
                    FAnyAlpha |= (v >> 24) != 0;
                    continue;
                }
                // Without an alpha mask the pixel is opaque.
                uint32_t alpha = FAlpha.Max ? FAlpha.Get(v) : 0xFFu;
                dst[x] = (alpha << 24) | (uint32_t(FRed.Get(v)) << 16) | (uint32_t(FGreen.Get(v)) << 8) | FBlue.Get(v);
            }
            break;
        }
    }

    // The fourth byte of a plain 32-bit file is usually left zero: then it
    // is no alpha channel and the picture is opaque.
    void Finish(TPixelBuffer& out) const
    {
        // Runs once after all rows, since only then is it known that every fourth byte was zero.
        if (FRgb32 && !FAnyAlpha)
            for (TPixel& p : out.Pixels)
                p |= 0xFF000000u;
    }

private:
    const TBmpHeader& FHeader;
    std::vector<TPixel> FColours;
    TChannel FRed, FGreen, FBlue, FAlpha;
    bool FRgb32;
    bool FAnyAlpha = false;
};

}  // namespace

// The steps run in file order because each one reads from where the last one stopped, and consumed
// tracks that position from the file start for the seek to bitsOffset.
TBmpImage ReadBmp(TStream& stream)
{
    uint8_t fileHeader[kFileHeaderSize];
    ReadExactly(stream, fileHeader, kFileHeaderSize);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        Invalid("signature");
    uint32_t bitsOffset = GetLE<uint32_t>(fileHeader, 10);
    int64_t consumed = kFileHeaderSize;

    TBmpHeader header = ReadInfoHeader(stream, consumed);
    CheckHeader(header);
    ReadBitfieldMasks(stream, header, consumed);
    TBmpImage image;
    image.Palette = ReadPalette(stream, header, consumed);
    image.Format = FormatOf(header);

    // bitsOffset is checked against consumed: an offset inside the headers or palette is rejected,
    // and any gap after them is skipped by the seek.
    if (bitsOffset < consumed)
        Invalid("pixel data overlaps the header");
    // Rows are padded to a multiple of four bytes. Example: width 3 at 24 bits is 72 bits, (72 +
    // 31) / 32 = 3 words, so 12 bytes; width 5 at 1 bit is 4 bytes.
    size_t stride = ((size_t(header.Width) * size_t(header.BitCount) + 31) / 32) * 4;
    int64_t total = int64_t(stride) * header.Height;
    // Skip to the pixels, and make sure they are all there before allocating.
    stream.Seek(bitsOffset - consumed, soCurrent);
    if (stream.Size() - stream.Position() < total)
        Invalid("file ends early");

    // Row by row in the file's order: no copy of the whole file's pixels.
    image.Pixels.Resize(int(header.Width), int(header.Height));
    TRowDecoder decoder(header, image.Palette);
    std::vector<uint8_t> row(stride);
    const int height = image.Pixels.Height;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        ReadExactly(stream, row.data(), int64_t(stride));
        // Files with a positive height store the bottom row first, so file row 0 lands on the last
        // buffer row.
        const int y = header.TopDown ? fileRow : height - 1 - fileRow;
        decoder.Decode(row, image.Pixels.Row(y), image.Pixels.Width);
    }
    decoder.Finish(image.Pixels);
    return image;
}

namespace {

int BitsOf(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf32bit:
        return 32;
    default:
        return 24;  // device, 15- and 16-bit pictures are written as 24-bit
    }
}

// Builds a palette of the picture's own colours when none is given; pictures
// with more colours than fit keep the first ones and map the rest to the nearest.
std::vector<TColor> PaletteFor(const TPixelBuffer& pixels, int bits, const std::vector<TColor>& given)
{
    // limit is the number of indices the depth can hold: 2, 16 or 256. A given palette is cut to
    // that many entries. Without one, 1-bit pictures get black and white, and deeper ones collect
    // distinct colours in the order they are first met until limit is reached. An empty picture
    // still gets one entry, so TNearestIndex always has something to return.
    size_t limit = size_t(1) << bits;
    if (!given.empty())
        return std::vector<TColor>(given.begin(), given.begin() + std::min(given.size(), limit));
    if (bits == 1)
        return {clBlack, clWhite};
    std::vector<TColor> palette;
    for (TPixel p : pixels.Pixels) {
        TColor c = PixelToColor(p);
        if (palette.size() < limit && std::find(palette.begin(), palette.end(), c) == palette.end())
            palette.push_back(c);
    }
    if (palette.empty())
        palette.push_back(clBlack);
    return palette;
}

// Maps a pixel to the palette entry nearest by squared RGB distance. On ties the lowest index
// wins, because only a strictly smaller distance replaces best. Results are cached per colour, so
// each distinct colour is searched once. It keeps a reference to the palette, which must outlive
// it.
class TNearestIndex {
public:
    explicit TNearestIndex(const std::vector<TColor>& palette) : FPalette(palette) {}
    unsigned operator()(TPixel pixel)
    {
        TColor c = PixelToColor(pixel);
        auto found = FCache.find(c);
        if (found != FCache.end())
            return found->second;
        unsigned best = 0;
        int bestDistance = INT32_MAX;
        for (size_t i = 0; i < FPalette.size(); ++i) {
            int dr = GetRValue(c) - GetRValue(FPalette[i]);
            int dg = GetGValue(c) - GetGValue(FPalette[i]);
            int db = GetBValue(c) - GetBValue(FPalette[i]);
            int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = unsigned(i);
            }
        }
        FCache.emplace(c, best);
        return best;
    }

private:
    const std::vector<TColor>& FPalette;
    std::unordered_map<TColor, unsigned> FCache;
};

}  // namespace

// Builds the whole file in out and hands it to the stream in one WriteBuffer call.
void WriteBmp(TStream& stream, const TPixelBuffer& pixels, TPixelFormat format, const std::vector<TColor>& palette)
{
    int bits = BitsOf(format);
    std::vector<TColor> colours = bits <= 8 ? PaletteFor(pixels, bits, palette) : std::vector<TColor>{};
    size_t stride = ((size_t(pixels.Width) * size_t(bits) + 31) / 32) * 4;
    // Pixel data follows the two headers and four bytes per palette entry. Example: an 8-bit file
    // with 256 colours starts its pixels at 14 + 40 + 1024 = 1078.
    uint32_t bitsOffset = uint32_t(kFileHeaderSize + kInfoHeaderSize + 4 * colours.size());
    uint32_t imageSize = uint32_t(stride * size_t(pixels.Height));

    std::vector<uint8_t> out;
    out.reserve(bitsOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    // File size, the two reserved words written as one zero word, then the pixel offset; the
    // 40-byte info header follows.
    AppendLE<uint32_t>(out, bitsOffset + imageSize);
    AppendLE<uint32_t>(out, 0);
    AppendLE<uint32_t>(out, bitsOffset);
    AppendLE<uint32_t>(out, kInfoHeaderSize);
    AppendLE<uint32_t>(out, uint32_t(pixels.Width));
    AppendLE<uint32_t>(out, uint32_t(pixels.Height));  // positive: bottom-up
    AppendLE<uint16_t>(out, 1);
    AppendLE<uint16_t>(out, uint16_t(bits));
    AppendLE<uint32_t>(out, kBiRgb);
    AppendLE<uint32_t>(out, imageSize);
    AppendLE<uint32_t>(out, 2835);  // 72 dots per inch
    AppendLE<uint32_t>(out, 2835);
    // Colours used, then zero important colours; the palette entries follow as blue, green, red
    // and a zero byte.
    AppendLE<uint32_t>(out, uint32_t(colours.size()));
    AppendLE<uint32_t>(out, 0);
    for (TColor c : colours)
        AppendLE<uint32_t>(out, uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16);

    // Built for every depth but only called when bits is at most 8.
    TNearestIndex indexOf(colours);
    std::vector<uint8_t> row(stride);
    // Rows go out bottom first to match the positive height written above.
    for (int y = pixels.Height - 1; y >= 0; --y) {
        // Each row must be cleared, because indices are ORed in and the padding bytes must stay
        // zero.
        std::fill(row.begin(), row.end(), 0);
        const TPixel* src = pixels.Row(y);
        for (int x = 0; x < pixels.Width; ++x) {
            TPixel p = src[x];
            if (bits <= 8) {
                int bit = x * bits;
                // Indices fill each byte from its high bits, as the reader expects: at 1 bit, x =
                // 0 shifts by 7 and x = 7 by 0.
                row[size_t(bit >> 3)] |= uint8_t(indexOf(p) << (8 - bits - (bit & 7)));
            } else {
                // Direct depths write blue, green and red from the low bytes of the pixel, and
                // alpha only at 32 bits; 24-bit output drops it.
                uint8_t* d = &row[size_t(x) * size_t(bits / 8)];
                d[0] = uint8_t(p);
                d[1] = uint8_t(p >> 8);
                d[2] = uint8_t(p >> 16);
                if (bits == 32)
                    d[3] = uint8_t(p >> 24);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    stream.WriteBuffer(out.data(), int64_t(out.size()));
}

}  // namespace nuv
