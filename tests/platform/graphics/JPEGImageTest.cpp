/*
 * Checks TJPEGImage's encoding, decoding and lazy pixels. Compressed encodes pixels at a given
 * quality through a bitmap, and FrameOf finds the first frame header to report baseline or
 * progressive and each component's sampling. Loading reads only the headers; pixels are decoded
 * when a draw or Bitmap needs them, ReleaseDecoded drops them, and a later use decodes them again
 * from the file. Bad headers throw while loading and keep the old picture, while bad coded data
 * throws only when decoded. One test compares decoding against ImageMagick's convert and skips
 * when convert is missing.
 */
#include "platform/graphics/JPEGImage.h"

#include <gtest/gtest.h>

#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"
#include "support/ImageMagick.h"

namespace nuv {
namespace {

using testing::TestPattern;

std::vector<uint8_t> Compressed(const TPixelBuffer& pixels, int quality)
{
    TBitmap bitmap;
    bitmap.Pixels() = pixels;
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(quality);
    jpeg.Assign(&bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return stream.Bytes();
}

// The frame header's marker (0xC0 baseline, 0xC2 progressive) and each
// component's sampling factors.
struct TFrame {
    int Marker = 0;
    std::vector<int> Sampling;
};

// Starts at 2 to skip the start-of-image marker. Following the JPEG frame header layout, the
// component count is at i + 9 and each component's sampling byte is at i + 11 + 3c; both loop
// bounds stop a cut-off file from being read past its end.
TFrame FrameOf(const std::vector<uint8_t>& b)
{
    TFrame frame;
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            frame.Marker = b[i + 1];
            int components = b[i + 9];
            for (int c = 0; c < components && i + 11 + 3 * size_t(c) < b.size(); ++c)
                frame.Sampling.push_back(b[i + 11 + 3 * size_t(c)]);
            break;
        }
    return frame;
}

TEST(JPEGImage, RoundTripIsCloseAndKeepsFullColourResolution)
{
    TPixelBuffer pixels = TestPattern(67, 41);
    std::vector<uint8_t> bytes = Compressed(pixels, 95);
    TFrame frame = FrameOf(bytes);
    EXPECT_EQ(frame.Marker, 0xC0);
    // 0x11 is horizontal and vertical factor 1 for all three components, so the colour channels
    // are not subsampled.
    EXPECT_EQ(frame.Sampling, (std::vector<int>{0x11, 0x11, 0x11}));
    // Bytes 6 to 9 lie in the APP0 segment straight after the start marker, where the JFIF label
    // sits.
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 10), "JFIF");

    TJPEGImage jpeg;
    TMemoryStream stream(bytes);
    jpeg.LoadFromStream(stream);
    ASSERT_EQ(jpeg.Width(), 67);
    ASSERT_EQ(jpeg.Height(), 41);
    EXPECT_FALSE(jpeg.Grayscale());
    // The checkerboard's hard edges cost some ringing; the rest is close.
    EXPECT_LE(testing::MaxDifference(jpeg.Bitmap().Pixels(), pixels), 40);
    // Every decoded pixel must be opaque, alpha 0xFF.
    for (TPixel p : jpeg.Bitmap().Pixels().Pixels)
        ASSERT_EQ(p >> 24, 0xFFu);

    // Saving a picture read from a file writes that file back unchanged.
    TMemoryStream saved;
    // A loaded image saves its loaded bytes rather than encoding again, so the output matches byte
    // for byte.
    jpeg.SaveToStream(saved);
    EXPECT_EQ(saved.Bytes(), bytes);
}

TEST(JPEGImage, QualityChangesTheFile)
{
    TPixelBuffer pixels = TestPattern(64, 64);
    // Lower quality gives a smaller file, and the same quality gives identical bytes.
    EXPECT_LT(Compressed(pixels, 30).size(), Compressed(pixels, 95).size());
    EXPECT_EQ(Compressed(pixels, 80), Compressed(pixels, 80));
}

TEST(JPEGImage, DecodesWhatImageMagickWritesAsImageMagickDoes)
{
    if (!testing::HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    testing::TTempDir dir;
    testing::WritePpm(dir / "source.ppm", TestPattern(53, 29));
    struct Case {
        const char* Name;
        const char* Options;
        bool Grey;
        int Marker;
    };
    // These give chroma subsampling, a progressive frame (marker 0xC2) and one grey component; the
    // decoder must handle each.
    const Case cases[] = {
        {"baseline", "-quality 85 -sampling-factor 2x2", false, 0xC0},
        {"progressive", "-quality 85 -interlace JPEG", false, 0xC2},
        {"greyscale", "-quality 85 -colorspace Gray", true, 0xC0},
    };
    for (const Case& c : cases) {
        std::string out = dir / "out.jpg";
        ASSERT_TRUE(testing::Convert("'" + (dir / "source.ppm") + "' " + c.Options + " '" + out + "'")) << c.Name;
        std::vector<uint8_t> bytes = testing::ReadBytes(out);
        EXPECT_EQ(FrameOf(bytes).Marker, c.Marker) << c.Name;
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(jpeg.Grayscale(), c.Grey) << c.Name;
        // Decoders may round the last bit differently.
        EXPECT_LE(testing::MaxDifference(jpeg.Bitmap().Pixels(), testing::PixelsByConvert(out)), 2) << c.Name;
    }
}

TEST(JPEGImage, DecodesOnFirstUseAndCopiesStayUndecoded)
{
    TPixelBuffer pixels = TestPattern(67, 41);
    std::vector<uint8_t> bytes = Compressed(pixels, 95);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(bytes.data(), bytes.size());
    // Loading fills width and height from the headers alone, with no pixels decoded.
    EXPECT_FALSE(jpeg.Decoded());
    EXPECT_EQ(jpeg.Width(), 67);
    EXPECT_EQ(jpeg.Height(), 41);
    TJPEGImage copy;
    // Assign from an undecoded image leaves the copy undecoded too.
    copy.Assign(&jpeg);
    EXPECT_FALSE(copy.Decoded());

    TCanvas nowhere;
    jpeg.Draw(&nowhere, {0, 0, 67, 41});
    EXPECT_FALSE(jpeg.Decoded()) << "drawing nowhere needs no pixels";

    TBitmap target(67, 41);
    jpeg.Draw(target.Canvas(), {0, 0, 67, 41});
    EXPECT_TRUE(jpeg.Decoded());
    EXPECT_LE(testing::MaxDifference(target.Pixels(), pixels), 40);
    // The copy decodes here, on this call, to the same pixels as the original.
    EXPECT_EQ(copy.Bitmap().Pixels().Pixels, jpeg.Bitmap().Pixels().Pixels);
}

TEST(JPEGImage, ReleasedPixelsAreDecodedAgainAlikeButPixelsWithoutAFileStay)
{
    TPixelBuffer pixels = TestPattern(67, 41);
    std::vector<uint8_t> bytes = Compressed(pixels, 95);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(bytes.data(), bytes.size());
    TBitmap first(67, 41);
    jpeg.Draw(first.Canvas(), {0, 0, 67, 41});
    // After release the size stays known and the next Bitmap or Draw decodes again, to the same
    // pixels as before.
    jpeg.ReleaseDecoded();
    EXPECT_FALSE(jpeg.Decoded());
    EXPECT_EQ(jpeg.Bitmap().Pixels().Pixels, first.Pixels().Pixels) << "asking for the pixels decodes them";
    jpeg.ReleaseDecoded();
    EXPECT_EQ(jpeg.Width(), 67);
    EXPECT_EQ(jpeg.Height(), 41);
    TBitmap again(67, 41);
    jpeg.Draw(again.Canvas(), {0, 0, 67, 41});
    EXPECT_EQ(again.Pixels().Pixels, first.Pixels().Pixels);

    // Pixels assigned from a bitmap have no file to come back from.
    TBitmap source;
    source.Pixels() = pixels;
    TJPEGImage assigned;
    assigned.Assign(&source);
    // With no file behind them, the pixels are kept through ReleaseDecoded.
    assigned.ReleaseDecoded();
    EXPECT_TRUE(assigned.Decoded());
    EXPECT_EQ(assigned.Bitmap().Pixels().Pixels, pixels.Pixels);
}

TEST(JPEGImage, CorruptFilesRaiseAndShowNoPixels)
{
    std::vector<uint8_t> good = Compressed(TestPattern(40, 40), 90);
    auto flipped = good;
    // Scramble the entropy-coded data and a marker after the headers.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i)
        flipped[i] = uint8_t(0xFF - i);
    auto badMarker = good;
    // Byte 2 must be 0xFF to start the marker that follows SOI.
    badMarker[2] = 0x12;
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool BadHeaders;  // found when read; bad data is found when decoded
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"not a JPEG", {'B', 'M', 0, 0}, true},
        {"no marker after SOI", badMarker, true},
        {"cut in the headers", std::vector<uint8_t>(good.begin(), good.begin() + 100), true},
        {"cut in the data", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() * 2 / 3)), false},
        {"scrambled data", flipped, false},
    };
    const TBitmap blank(40, 40);
    for (const Case& c : cases) {
        TJPEGImage jpeg;
        // Each case starts from a good, loaded image, so the pixels captured in before show
        // whether a failed load changed anything.
        jpeg.LoadFromBytes(good.data(), good.size());
        TPixelBuffer before = jpeg.Bitmap().Pixels();
        if (c.BadHeaders) {
            EXPECT_THROW(jpeg.LoadFromBytes(c.Bytes.data(), c.Bytes.size()), EInvalidGraphic) << c.Name;
            EXPECT_EQ(jpeg.Bitmap().Pixels().Pixels, before.Pixels) << c.Name;
            continue;
        }
        // Damage past the headers loads without error; Draw then throws and leaves the target
        // blank, and Bitmap throws as well.
        jpeg.LoadFromBytes(c.Bytes.data(), c.Bytes.size());
        TBitmap target(40, 40);
        EXPECT_THROW(jpeg.Draw(target.Canvas(), {0, 0, 40, 40}), EInvalidGraphic) << c.Name;
        EXPECT_EQ(target.Pixels().Pixels, blank.Pixels().Pixels) << c.Name;
        EXPECT_THROW(jpeg.Bitmap(), EInvalidGraphic) << c.Name;
    }
}

}  // namespace
}  // namespace nuv
