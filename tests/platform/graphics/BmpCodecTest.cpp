/*
 * Tests the BMP reader and writer through in-memory streams: Encode and Decode wrap WriteBmp and
 * ReadBmp, and Le32 reads little-endian header fields out of the encoded bytes. Cases cover round
 * trips at every written depth, alpha handling, files written by ImageMagick, hand-built headers
 * with bit-field masks or top-down rows, malformed files that must raise EInvalidGraphic, and
 * palette indices past the palette's end.
 */
#include "platform/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"
#include "support/ImageMagick.h"

namespace nuv {
namespace {

using testing::TestPattern;

std::vector<uint8_t> Encode(const TPixelBuffer& pixels, TPixelFormat format, const std::vector<TColor>& palette = {})
{
    TMemoryStream stream;
    WriteBmp(stream, pixels, format, palette);
    return stream.Bytes();
}

TBmpImage Decode(const std::vector<uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    return ReadBmp(stream);
}

// The top byte is widened to uint32_t before the shift by 24, since a plain int cannot hold a top
// byte above 0x7F.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }

TEST(BmpCodec, RoundTripsEveryWrittenDepth)
{
    struct Case {
        TPixelFormat Format;
        bool FewColours;
        std::vector<TColor> Palette;
        int Bits;
    };
    const Case cases[] = {
        {pf24bit, false, {}, 24},
        {pf32bit, false, {}, 32},
        {pf8bit, true, {}, 8},
        {pf4bit, false, {clBlack, clRed, clLime, clBlue, clWhite}, 4},
        {pf1bit, false, {clBlack, clWhite}, 1},
    };
    for (const Case& c : cases) {
        // Odd widths exercise the row padding.
        TPixelBuffer pixels = TestPattern(13, 7, c.FewColours);
        // At 4 and 1 bits the pattern is replaced by colours cycled from the palette, so every
        // pixel has an exact entry and the round trip can compare exactly.
        if (c.Bits <= 4)
            for (size_t i = 0; i < pixels.Pixels.size(); ++i)
                pixels.Pixels[i] = ColorToPixel(c.Palette[i % c.Palette.size()]);
        std::vector<uint8_t> bytes = Encode(pixels, c.Format, c.Palette);
        // As HandMade below shows, offset 14 holds the header size and offset 22 the height, whose
        // positive sign means rows are stored bottom-up.
        EXPECT_EQ(Le32(bytes, 14), 40u) << c.Bits;
        EXPECT_GT(int32_t(Le32(bytes, 22)), 0) << "bottom-up";
        TBmpImage back = Decode(bytes);
        EXPECT_EQ(back.Format, c.Format);
        EXPECT_EQ(back.Pixels.Pixels, pixels.Pixels) << c.Bits;
    }
}

TEST(BmpCodec, ThirtyTwoBitKeepsAlphaAndTreatsAllZeroAsOpaque)
{
    TPixelBuffer pixels = TestPattern(4, 2);
    // A half-transparent pixel checks that alpha below 0xFF survives a round trip.
    pixels.Pixels[1] = 0x80112233u;
    EXPECT_EQ(Decode(Encode(pixels, pf32bit)).Pixels.Pixels, pixels.Pixels);

    // With alpha cleared in every pixel, the decoder must give each pixel full alpha back.
    for (TPixel& p : pixels.Pixels)
        p &= 0x00FFFFFFu;
    TBmpImage back = Decode(Encode(pixels, pf32bit));
    for (size_t i = 0; i < pixels.Pixels.size(); ++i)
        EXPECT_EQ(back.Pixels.Pixels[i], pixels.Pixels[i] | 0xFF000000u);
}

TEST(BmpCodec, ReadsWhatImageMagickWrites)
{
    if (!testing::HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    testing::TTempDir dir;
    testing::WritePpm(dir / "source.ppm", TestPattern(37, 19));
    testing::WritePpm(dir / "few.ppm", TestPattern(37, 19, true));
    struct Case {
        const char* Name;
        const char* Arguments;
        TPixelFormat Format;
        int Tolerance = 0;  // 5- and 6-bit channels may be widened by rounding or by bit copying
    };
    const Case cases[] = {
        {"8-bit paletted", "few.ppm -type Palette -compress None BMP3:out.bmp", pf8bit},
        {"core header", "few.ppm -type Palette BMP2:out.bmp", pf8bit},
        {"24-bit", "source.ppm -type TrueColor BMP3:out.bmp", pf24bit},
        {"32-bit V5 bit fields", "source.ppm -alpha on -type TrueColorAlpha BMP:out.bmp", pf32bit},
        {"16-bit 565 bit fields", "source.ppm -define bmp:subtype=RGB565 BMP:out.bmp", pf16bit, 1},
        {"1-bit", "source.ppm -monochrome BMP3:out.bmp", pf1bit},
        {"4-bit", "few.ppm -colors 16 -type Palette -depth 4 -compress None BMP3:out.bmp", pf4bit},
    };
    for (const Case& c : cases) {
        std::string arguments = c.Arguments;
        // Each file name in the argument string is replaced by its quoted full path in the
        // temporary directory; only its first occurrence is replaced.
        for (const char* name : {"few.ppm", "source.ppm", "out.bmp"})
            if (size_t at = arguments.find(name); at != std::string::npos)
                arguments.replace(at, std::strlen(name), "'" + (dir / name) + "'");
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(testing::Convert(arguments));
        TBmpImage ours = Decode(testing::ReadBytes(dir / "out.bmp"));
        EXPECT_EQ(ours.Format, c.Format) << c.Name;
        // A negative difference fails the first check, and one above the case's tolerance fails
        // the second.
        int difference = testing::MaxDifference(ours.Pixels, testing::PixelsByConvert(dir / "out.bmp"));
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.Tolerance);
    }
}

// A 2 x 2 picture in a hand-made file: header size, depth, compression and
// the bytes after the header are filled in by each case.
std::vector<uint8_t> HandMade(uint32_t headerSize, int32_t height, uint16_t bits, uint32_t compression,
    const std::vector<uint8_t>& afterHeader, const std::vector<uint8_t>& rows)
{
    // A 14-byte file header plus the info header, zero-filled, so any field not written below
    // stays zero.
    std::vector<uint8_t> b(14 + headerSize, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The pixel data offset skips the headers and whatever follows them, such as masks or a
    // palette.
    put(10, uint32_t(14 + headerSize + afterHeader.size()), 4);
    put(14, headerSize, 4);
    // Width is always 2 and planes 1; only the height and depth vary by case.
    put(18, 2, 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(30, compression, 4);
    b.insert(b.end(), afterHeader.begin(), afterHeader.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(BmpCodec, ReadsTopDownAndBitFieldFiles)
{
    // 16-bit 5-6-5 with masks after a 40-byte header, top-down: red, green / blue, white.
    std::vector<uint8_t> masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    // Two 16-bit pixels make four bytes per row, already a multiple of four, so no padding; 0x00,
    // 0xF8 read little-endian is 0xF800, the full red mask, which decodes to 0xFFFF0000.
    std::vector<uint8_t> rows = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    // Height -2 marks rows stored top-down, and compression 3 marks bit-field masks.
    TBmpImage image = Decode(HandMade(40, -2, 16, 3, masks, rows));
    EXPECT_EQ(image.Pixels.Pixels, (std::vector<TPixel>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));

    // 32-bit with masks inside a V4 header (R and B swapped from the usual), bottom-up.
    std::vector<uint8_t> v4 = HandMade(108, 2, 32, 3, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0});
    auto put = [&v4](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            v4[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(14 + 40, 0x000000FF);  // red in the low byte
    put(14 + 44, 0x0000FF00);
    put(14 + 48, 0x00FF0000);
    image = Decode(v4);
    // Bottom-up, so the first stored row becomes row 1; bytes 1, 2, 3, 0 read as 0x00030201, and
    // the red mask on the low byte gives red 1, green 2, blue 3, with alpha forced opaque.
    EXPECT_EQ(image.Pixels.Row(1)[0], 0xFF010203u);
    EXPECT_EQ(image.Pixels.Row(0)[1], 0xFF0A0B0Cu);
}

TEST(BmpCodec, BadFilesRaiseInvalidGraphic)
{
    // Each case starts from a valid file and overwrites one little-endian 32-bit field, or cuts
    // the bytes short.
    std::vector<uint8_t> good = Encode(TestPattern(5, 3), pf24bit);
    std::vector<uint8_t> paletted = Encode(TestPattern(5, 3, true), pf8bit);
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    // Depth 7 writes four bytes at offset 28, so the compression field at 30 is zeroed with it;
    // offset 46 is the 40-byte header's colour count and offset 10 the pixel data offset.
    const Case cases[] = {
        {"empty", {}},
        {"signature", with(good, 0, 0x0000'4D43)},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"unknown header size", with(good, 14, 20)},
        {"zero width", with(good, 18, 0)},
        {"huge size", with(with(good, 18, 30000), 22, 30000)},
        {"most negative height", with(good, 22, 0x80000000u)},
        {"depth 7", with(good, 28, 0x0000'0007 | (0 << 16))},
        {"run-length compressed", with(paletted, 30, 1)},
        {"palette larger than the depth allows", with(paletted, 46, 257)},
        {"pixels overlap the header", with(good, 10, 20)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Decode(c.Bytes), EInvalidGraphic) << c.Name;
}

TEST(BmpCodec, PaletteIndexBeyondThePaletteReadsBlack)
{
    TPixelBuffer pixels;
    pixels.Resize(2, 1);
    std::vector<uint8_t> bytes = Encode(pixels, pf8bit, {clWhite});
    // Two 8-bit pixels are padded to a four-byte row, so with a single row the last four bytes
    // start at its first pixel; index 200 lies far past the one-entry palette.
    bytes[bytes.size() - 4] = 200;  // first pixel of the only row
    EXPECT_EQ(Decode(bytes).Pixels.Pixels[0], 0xFF000000u);
}

}  // namespace
}  // namespace nuv
