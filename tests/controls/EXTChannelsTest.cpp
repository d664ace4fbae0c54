// Channels: memory layout, the "Data" stream and its errors, copying, and
// the alpha blend the fades rest on.
#include "controls/EXTChannels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/Assets.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Stream.h"
#include "support/ChannelStreams.h"

namespace nuv::testing {
namespace {

// Runs one load on the given bytes and returns the EChannelError message, or an empty string when
// the load succeeds. bitmapFile picks a full bitmap file over the "Data" stream form.
std::string ErrorOf(TChannel& channel, std::vector<uint8_t> bytes, bool bitmapFile = false)
{
    TMemoryStream stream(std::move(bytes));
    try {
        bitmapFile ? channel.LoadFromBitmapStream(stream) : channel.ReadData(stream);
    } catch (const EChannelError& e) {
        return e.what();
    }
    return "";
}

TEST(EXTChannelsTest, LayoutFollowsBottomUpRowsPaddedToFourBytes)
{
    TChannel gray(false);
    gray.SetSize({10, 3});
    // Rows pad to four bytes. 10 gray pixels take 10 bytes, padded to 12; 10 RGB pixels take 30,
    // padded to 32. DataSize is stride times height: 36 and 96.
    EXPECT_EQ(gray.RowStride(), 12);
    EXPECT_EQ(gray.DataSize(), 36);
    TRGBChannel rgb;
    rgb.SetSize({10, 3});
    EXPECT_EQ(rgb.RowStride(), 32);
    EXPECT_EQ(rgb.DataSize(), 96);

    gray.SetAllocated(true);
    // ScanAddress rows count from 1 at the top to Height at the bottom, and the bottom row comes
    // first in memory. Row y therefore starts (Height - y) strides after Bits, so row 1 of 3 is 2
    // strides in.
    EXPECT_EQ(gray.ScanAddress(0, gray.Height()), gray.Bits());
    EXPECT_EQ(gray.ScanAddress(2, 1), gray.Bits() + 2 * 12 + 2);  // top row is last in memory
}

TEST(EXTChannelsTest, SetSizeKeepsAllocationButNotPixels)
{
    TChannel c(false);
    c.SetSize({4, 4});
    c.SetAllocated(true);
    c.Bits()[5] = 77;
    // Setting the same size keeps the pixels. A new size keeps the channel allocated but gives
    // zeroed memory, here 8 bytes a row times 2 rows.
    c.SetSize({4, 4});
    EXPECT_EQ(c.Bits()[5], 77);
    c.SetSize({8, 2});
    ASSERT_TRUE(c.Allocated());
    EXPECT_EQ(c.DataSize(), 16);
    EXPECT_EQ(std::vector<uint8_t>(c.Bits(), c.Bits() + 16), std::vector<uint8_t>(16, 0));
}

TEST(EXTChannelsTest, OnChangeFollowsReadCopyAndRelease)
{
    TChannel c(false);
    int changes = 0;
    c.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &c);
        ++changes;
    };
    // A 2 x 2 picture: two index bytes per row, each row padded to four.
    TMemoryStream stream(InfoStream(2, 2, 256, Ramp(256), {1, 2, 0, 0, 3, 4, 0, 0}));
    c.ReadData(stream);
    // Reading fires OnChange once, and releasing the memory fires it again, each time with the
    // channel as sender.
    EXPECT_EQ(changes, 1);
    c.SetAllocated(false);
    EXPECT_EQ(changes, 2);
}

TEST(EXTChannelsTest, EmptyChannelStreamsAsFourZeroBytes)
{
    TChannel c(false);
    TMemoryStream out;
    c.WriteData(out);
    // An unallocated channel writes only four zero bytes, and reading those four bytes back
    // releases an allocated channel.
    EXPECT_EQ(out.Bytes(), std::vector<uint8_t>(4, 0));
    c.SetSize({3, 3});
    c.SetAllocated(true);
    out.SetPosition(0);
    c.ReadData(out);
    EXPECT_FALSE(c.Allocated());
}

TEST(EXTChannelsTest, DataRoundTripRestoresSizePaletteAndPixels)
{
    TChannel source(false);
    source.SetSize({5, 3});
    source.SetAllocated(true);
    for (int i = 0; i < 1024; ++i)
        source.Palette()[i] = (i % 4 == 3) ? 0 : uint8_t(i * 7);
    for (int64_t i = 0; i < source.DataSize(); ++i)
        source.Bits()[i] = uint8_t(i * 13 + 1);
    TMemoryStream stream;
    source.WriteData(stream);
    // 40 header bytes, 256 four-byte palette entries, and 3 rows padded from 5 to 8 bytes.
    EXPECT_EQ(stream.Size(), 40 + 1024 + 24);

    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoring the palette" : "taking the palette");
        // A channel built with true ignores the palette in the stream and keeps its own zeroed
        // palette, while still taking the size and pixels.
        TChannel copy(ignore);
        stream.SetPosition(0);
        copy.ReadData(stream);
        ASSERT_TRUE(copy.Allocated());
        EXPECT_EQ(copy.Width(), 5);
        EXPECT_EQ(copy.Height(), 3);
        EXPECT_EQ(std::memcmp(copy.Bits(), source.Bits(), 24), 0);
        std::vector<uint8_t> zero(1024, 0);
        EXPECT_EQ(std::memcmp(copy.Palette(), ignore ? zero.data() : source.Palette(), 1024), 0);
        if (!ignore) {
            // StoresData is false when the copy matches the channel given as ancestor.
            EXPECT_FALSE(copy.StoresData(&source));
        }
    }
}

TEST(EXTChannelsTest, ColoursUsedDecidesHowMuchPaletteIsRead)
{
    struct Case {
        uint32_t used;
        int entries;  // palette entries present in the stream
    } cases[] = {{0, 256}, {16, 16}, {256, 256}, {300, 300}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.used);
        std::vector<uint8_t> pixels{7, 1, 0, 0};  // 2 x 1: indices 7 and 1, padded
        TChannel c(false);
        TMemoryStream stream(InfoStream(2, 1, k.used, Ramp(k.entries), pixels));
        c.ReadData(stream);
        EXPECT_EQ(stream.Position(), stream.Size());
        EXPECT_EQ(c.Bits()[0], 7);
        EXPECT_EQ(c.Palette()[4 * 7], 7);  // blue of entry 7
        int kept = std::min(k.entries, 256);
        EXPECT_EQ(c.Palette()[4 * (kept - 1)], uint8_t(kept - 1));
        if (kept < 256) {
            // Entries beyond those read stay 0.
            EXPECT_EQ(c.Palette()[4 * kept], 0);
        }
        EXPECT_EQ(c.Palette()[3], 0);  // the fourth byte is taken as 0
    }
}

TEST(EXTChannelsTest, CoreHeaderPaletteIsBlueGreenRed)
{
    std::vector<uint8_t> triples(768, 0);
    // Core-header palettes use 3-byte entries, and each is widened to 4 bytes with a 0 fourth
    // byte.
    triples[0] = 10, triples[1] = 20, triples[2] = 30;
    TChannel c(false);
    // Width 3 pads each index row to 4 bytes, so 2 rows take 8.
    TMemoryStream stream(CoreStream(3, 2, 8, triples, std::vector<uint8_t>(8, 0)));
    c.ReadData(stream);
    ASSERT_TRUE(c.Allocated());
    EXPECT_EQ(c.Width(), 3);
    EXPECT_EQ(c.Height(), 2);
    EXPECT_EQ(std::vector<uint8_t>(c.Palette(), c.Palette() + 4), (std::vector<uint8_t>{10, 20, 30, 0}));
}

TEST(EXTChannelsTest, BadStreamsRaiseAndLeaveTheChannelEmpty)
{
    std::vector<uint8_t> pixels(4, 0);
    auto depth24 = InfoStream(2, 1, 0, Ramp(256), pixels);
    // In a 40-byte info header, byte 14 is the bit count and bytes 8 to 11 are the height. Setting
    // every height byte to FF makes the height -1.
    depth24[14] = 24;
    auto negative = InfoStream(2, 1, 0, Ramp(256), pixels);
    negative[8] = 0xFF, negative[9] = 0xFF, negative[10] = 0xFF, negative[11] = 0xFF;
    // A 4 x 4 picture needs 16 pixel bytes but gets 4. The 100-entry palette falls short of the
    // 256 entries that colours used 0 asks for. 0x40000000 colours reach far past the end of the
    // stream.
    auto shortPixels = InfoStream(4, 4, 0, Ramp(256), pixels);
    auto shortPalette = InfoStream(2, 1, 0, Ramp(100), {});
    auto hugeUsed = InfoStream(2, 1, 0x40000000, Ramp(256), pixels);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"24 bits a pixel", depth24, SChannelDepth},
        {"core header, 4 bits", CoreStream(2, 2, 4, std::vector<uint8_t>(768), pixels), SChannelDepth},
        {"unknown header size", {108, 0, 0, 0, 1, 2, 3, 4}, SChannelFormat},
        {"no header at all", {}, SChannelFormat},
        {"cut inside the header", {40, 0, 0, 0, 2, 0}, SChannelFormat},
        {"negative height", negative, SChannelFormat},
        {"cut inside the pixels", shortPixels, SChannelFormat},
        {"cut inside the palette", shortPalette, SChannelFormat},
        {"colours used beyond the stream", hugeUsed, SChannelFormat},
    };
    // Each case starts from an allocated channel, so the final check shows that a failed read also
    // releases earlier data.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TChannel c(false);
        c.SetSize({1, 1});
        c.SetAllocated(true);
        EXPECT_EQ(ErrorOf(c, k.bytes), k.message);
        EXPECT_FALSE(c.Allocated());
    }
}

TEST(EXTChannelsTest, BitmapFilesLoadOnlyWhenPaletted)
{
    TBitmap eight(3, 2);
    eight.SetPixelFormat(pf8bit);
    eight.SetPalette({clBlack, clRed, clBlue});
    // Drawing red picks palette index 1.
    eight.Canvas()->SetPixel(1, 0, clRed);
    TMemoryStream file;
    eight.SaveToStream(file);
    TChannel c(false);
    EXPECT_EQ(ErrorOf(c, file.Bytes(), true), "");
    ASSERT_TRUE(c.Allocated());
    // Palette entries are stored blue, green, red, so byte 2 of entry 1 holds its red.
    EXPECT_EQ(*c.ScanAddress(1, 1), 1);  // picture row 0 is the last row in memory
    EXPECT_EQ(c.Palette()[4 * 1 + 2], 255);

    TBitmap deep(3, 2);
    deep.SetPixelFormat(pf24bit);
    TMemoryStream deepFile;
    deep.SaveToStream(deepFile);
    EXPECT_EQ(ErrorOf(c, deepFile.Bytes(), true), SChannelDepth);

    TPicture skin;
    LoadAssetPicture(apMainNormal, skin);
    TMemoryStream jpeg;
    skin.Graphic()->SaveToStream(jpeg);
    // Only paletted bitmap files load. A 24-bit bitmap gives a depth error, while JPEG bytes and a
    // file cut after its "BM" signature give format errors.
    EXPECT_EQ(ErrorOf(c, jpeg.Bytes(), true), SChannelFormat);
    EXPECT_EQ(ErrorOf(c, {'B', 'M'}, true), SChannelFormat);
}

TEST(EXTChannelsTest, AssignCopiesOnlyAllocatedChannels)
{
    TChannel source(false);
    source.SetSize({3, 3});
    source.SetAllocated(true);
    source.Bits()[4] = 9;
    source.Palette()[8] = 200;
    TChannel copy(true);
    // Assign copies size, pixels and palette from an allocated channel, but the copy keeps its own
    // IgnorePalette.
    copy.Assign(&source);
    ASSERT_TRUE(copy.Allocated());
    EXPECT_EQ(copy.Bits()[4], 9);
    EXPECT_EQ(copy.Palette()[8], 200);
    EXPECT_TRUE(copy.IgnorePalette()) << "not copied";

    copy.Assign(&copy);  // copying a channel onto itself keeps it
    EXPECT_TRUE(copy.Allocated());

    TChannel empty(false);
    // Assigning an empty channel, or a TRGBChannel, releases the copy.
    copy.Assign(&empty);
    EXPECT_FALSE(copy.Allocated());
    copy.Assign(&source);
    TRGBChannel other;
    copy.Assign(&other);
    EXPECT_FALSE(copy.Allocated());
    EXPECT_FALSE(copy.StoresData(&empty));
    // An allocated channel with no ancestor counts as storing data.
    EXPECT_TRUE(source.StoresData(nullptr));
}

TEST(EXTChannelsTest, StoresDataComparesWithTheAncestor)
{
    TChannel a(false), b(false);
    for (TChannel* c : {&a, &b}) {
        c->SetSize({2, 2});
        c->SetAllocated(true);
    }
    // Two channels of the same size, both just allocated, compare equal. A differing
    // IgnorePalette, palette byte or pixel byte makes StoresData true.
    EXPECT_FALSE(a.StoresData(&b));
    TChannel values(true);
    values.Assign(&a);
    EXPECT_TRUE(values.StoresData(&a)) << "IgnorePalette differs";
    b.Palette()[0] = 1;
    EXPECT_TRUE(a.StoresData(&b));
    b.Palette()[0] = 0;
    b.Bits()[0] = 1;
    EXPECT_TRUE(a.StoresData(&b));
}

// A 24-bit channel filled with one colour through its canvas.
void Fill(TRGBChannel& rgb, int width, int height, TColor color)
{
    rgb.SetSize({width, height});
    rgb.SetAllocated(true);
    rgb.Canvas()->Brush()->SetColor(color);
    rgb.Canvas()->FillRect({0, 0, width, height});
}

// A channel of palette index 1 everywhere, entry 1 being gray.
std::unique_ptr<TChannel> Source(int width, int height, uint8_t gray)
{
    // Every byte, row padding included, is set to 1, so each pixel indexes palette entry 1, whose
    // blue, green and red are gray.
    auto c = std::make_unique<TChannel>(false);
    c->SetSize({width, height});
    c->SetAllocated(true);
    for (int i = 0; i < 3; ++i)
        c->Palette()[4 * 1 + i] = gray;
    std::memset(c->Bits(), 1, size_t(c->DataSize()));
    return c;
}

TEST(EXTChannelsTest, BlendWeighsPaletteColourOverPixels)
{
    struct Case {
        uint8_t picture, background, alpha, result;
    } cases[] = {{200, 100, 128, 150}, {255, 0, 255, 254}, {0, 255, 255, 0}, {90, 37, 0, 37}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.picture) << " over " << int(k.background) << " at " << int(k.alpha));
        TRGBChannel rgb;
        Fill(rgb, 3, 2, RGB(k.background, k.background, k.background));
        auto src = Source(3, 2, k.picture);
        // The colour each source index selects in the source palette is weighed over the channel's
        // pixels inside the clip rectangle.
        rgb.BlendChannel(rgb.BoundsRect(), {0, 0}, src.get(), k.alpha);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rgb.ScanAddress(0, 1)[i], k.result);
        EXPECT_EQ(rgb.Canvas()->Pixel(2, 0), RGB(k.result, k.result, k.result));
    }
}

// Bits is the section's own memory: bytes written there are what the canvas
// shows, and what the canvas draws lands there, each leaving the other's
// pixels alone.
TEST(EXTChannelsTest, BitsAndCanvasAreOneMemory)
{
    TRGBChannel rgb;
    rgb.SetSize({3, 2});
    rgb.SetAllocated(true);
    // Row 2 of a 2-row channel is the bottom row, first in memory, and its bytes go blue, green,
    // red.
    uint8_t* bottomLeft = rgb.ScanAddress(0, 2);  // picture pixel (0, 1)
    bottomLeft[0] = 10;                           // blue
    bottomLeft[1] = 20;
    bottomLeft[2] = 30;
    EXPECT_EQ(rgb.Canvas()->Pixel(0, 1), RGB(30, 20, 10));

    rgb.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    rgb.Canvas()->FillRect({2, 0, 3, 1});
    const uint8_t* topRight = rgb.ScanAddress(2, 1);  // picture pixel (2, 0)
    EXPECT_EQ(topRight[0], 3);
    EXPECT_EQ(topRight[1], 2);
    EXPECT_EQ(topRight[2], 1);
    EXPECT_EQ(bottomLeft[2], 30);
    EXPECT_EQ(rgb.Canvas()->Pixel(0, 1), RGB(30, 20, 10));
}

// Rows long enough for the word-wide packing plus a ragged end, drawn at an
// offset: every pixel lands in its own bytes, the row padding and the pixels
// around stay as they were, and the canvas reads back what was drawn.
TEST(EXTChannelsTest, CopiesAndFillsLandInTheBitsByteForByte)
{
    TRGBChannel rgb;
    // 23 pixels of 3 bytes make 69, padded to a 72-byte row. 0xAB marks every byte, so untouched
    // pixels and padding can be told apart.
    rgb.SetSize({23, 4});  // 69 bytes a row: 3 of padding
    rgb.SetAllocated(true);
    std::memset(rgb.Bits(), 0xAB, size_t(rgb.DataSize()));
    TBitmap picture(19, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 19; ++x)
            picture.ScanLine(y)[x] = ColorToPixel(RGB(uint8_t(x), uint8_t(y + 100), uint8_t(x * 7 + y)));
    // The picture lands at x 2 to 20, rows 1 to 2, and the fill covers row 3. Picture pixel (x -
    // 2, y - 1) is therefore expected at (x, y).
    rgb.Canvas()->Draw(2, 1, &picture);
    rgb.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    rgb.Canvas()->FillRect({0, 3, 23, 4});
    for (int y = 0; y < 4; ++y) {
        const uint8_t* row = rgb.ScanAddress(0, y + 1);
        for (int x = 0; x < 23; ++x) {
            bool drawn = y >= 1 && y < 3 && x >= 2 && x < 21;
            TColor want = y == 3 ? RGB(1, 2, 3)
                          : drawn ? RGB(uint8_t(x - 2), uint8_t(y + 99), uint8_t((x - 2) * 7 + y - 1))
                                  : RGB(0xAB, 0xAB, 0xAB);
            EXPECT_EQ(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]), want) << x << "," << y;
            EXPECT_EQ(rgb.Canvas()->Pixel(x, y), want) << x << "," << y;
        }
        // Bytes 69 and 71 are padding and must still hold the marker.
        EXPECT_EQ(row[69], 0xAB);
        EXPECT_EQ(row[71], 0xAB);
    }
}

TEST(EXTChannelsTest, BlendWithAlphaZeroChangesNoByte)
{
    TRGBChannel rgb;
    rgb.SetSize({5, 3});
    rgb.SetAllocated(true);
    for (int64_t i = 0; i < rgb.DataSize(); ++i)
        rgb.Bits()[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> before(rgb.Bits(), rgb.Bits() + rgb.DataSize());
    auto src = Source(5, 3, 200);
    rgb.BlendChannel(rgb.BoundsRect(), {0, 0}, src.get(), 0);
    // The whole buffer, padding included, must be unchanged.
    EXPECT_EQ(std::vector<uint8_t>(rgb.Bits(), rgb.Bits() + rgb.DataSize()), before);
}

TEST(EXTChannelsTest, BlendTouchesOnlyTheOverlapInsideTheClip)
{
    TRGBChannel rgb;
    Fill(rgb, 6, 4, clBlack);
    auto src = Source(4, 4, 255);
    // Source at (3, -2): it covers x 3..5, y 0..1 of the channel; the clip
    // takes away column 5.
    rgb.BlendChannel({0, 0, 5, 4}, {3, -2}, src.get(), 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 3 && x < 5 && y < 2;
            // A white source at full alpha gives 254, following the blend cases above.
            EXPECT_EQ(rgb.Canvas()->Pixel(x, y), inside ? RGB(254, 254, 254) : clBlack) << x << "," << y;
        }
}

TEST(EXTChannelsTest, BlendIgnoresEmptyAndPaletteLessSources)
{
    TRGBChannel rgb;
    Fill(rgb, 2, 2, clBlack);
    // Assigning nullptr leaves this channel empty, and values is built with IgnorePalette. The
    // third source, at (2, 0), lies wholly right of the 2 x 2 channel, so none of the three may
    // draw.
    TChannel mask(true);
    mask.Assign(nullptr);
    TChannel values(true);
    values.SetSize({2, 2});
    values.SetAllocated(true);
    auto src = Source(2, 2, 255);
    rgb.BlendChannel(rgb.BoundsRect(), {0, 0}, &mask, 255);
    rgb.BlendChannel(rgb.BoundsRect(), {0, 0}, &values, 255);
    rgb.BlendChannel(rgb.BoundsRect(), {2, 0}, src.get(), 255);
    EXPECT_EQ(rgb.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(rgb.Canvas()->Pixel(1, 1), clBlack);
}

TEST(EXTChannelsTest, RGBChannelNeedsAPositiveSize)
{
    TRGBChannel rgb;
    try {
        // Allocating a 24-bit channel that has no size raises SChannelSection and leaves it
        // unallocated and without a canvas.
        rgb.SetAllocated(true);
        FAIL() << "no error";
    } catch (const EChannelError& e) {
        EXPECT_STREQ(e.what(), SChannelSection);
    }
    EXPECT_FALSE(rgb.Allocated());
    EXPECT_EQ(rgb.Canvas(), nullptr);
}

}  // namespace
}  // namespace nuv::testing
