/*
 * Loads each stored picture and image list through the asset functions and checks the decoded
 * results against fixed sizes, formats, colours and regions. For pictures it also inspects the raw
 * file bytes behind the stored entry. The skin table lists each skin's normal picture and its
 * button rectangles; the two enum values that follow are taken as the other two looks of the same
 * skin. Colour checks work on packed pixels, reading red, green and blue from bits 16, 8 and 0.
 */
#include "assets/Assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/Stream.h"

namespace nuv {
namespace {

// Extracts one 8-bit channel: shift 16 gives red, 8 green and 0 blue.
int Channel(TPixel p, int shift) { return int((p >> shift) & 0xFF); }

// Largest channel difference between a pixel and an (r, g, b) colour.
int Distance(TPixel p, int r, int g, int b)
{
    return std::max({std::abs(Channel(p, 16) - r), std::abs(Channel(p, 8) - g), std::abs(Channel(p, 0) - b)});
}

const TPixelBuffer& PixelsOf(TPicture& picture) { return picture.Bitmap()->Pixels(); }

// The picture file inside a stored picture: after the class name and length.
std::vector<uint8_t> FileOf(TAssetPicture which)
{
    const TStoredAsset& a = StoredAsset(AssetPictureName(which));
    // A stored entry starts with a length byte, then that many name bytes, then 4 length bytes.
    // With a 9-byte name, the file starts at offset 5 + 9 = 14.
    return {a.Data + 5 + a.Data[0], a.Data + a.Size};
}

struct TSkin {
    TAssetPicture Normal;
    int Width, Height;
    std::vector<TRect> Buttons;
};

// Button rectangles are in picture coordinates, and one size must fit all three looks of a skin.
const std::array<TSkin, 4> kSkins = {{
    {apMainNormal, 456, 426,
        {Bounds(301, 212, 33, 32), Bounds(333, 212, 26, 32), Bounds(358, 212, 25, 32), Bounds(382, 212, 31, 32),
            Bounds(301, 244, 60, 58), Bounds(360, 244, 59, 58), Bounds(301, 301, 60, 64), Bounds(360, 301, 59, 64),
            Bounds(312, 364, 101, 38), Bounds(54, 312, 44, 26)}},
    {apNameNormal, 300, 200, {Bounds(72, 119, 156, 57)}},
    {apScoresNormal, 300, 200, {Bounds(69, 117, 161, 57)}},
    {apSettingsNormal, 560, 480, {Bounds(160, 394, 116, 44), Bounds(284, 394, 116, 44)}},
}};

TEST(Assets, SkinsAreBaselineFullColourJpegsOfTheirSize)
{
    for (const TSkin& skin : kSkins)
        for (int look = 0; look < 3; ++look) {
            // skin.Normal + look, for look 0 to 2, names the three looks.
            auto which = TAssetPicture(skin.Normal + look);
            SCOPED_TRACE(AssetPictureName(which));
            TPicture picture;
            LoadAssetPicture(which, picture);
            auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
            ASSERT_NE(jpeg, nullptr);
            EXPECT_EQ(jpeg->Width(), skin.Width);
            EXPECT_EQ(jpeg->Height(), skin.Height);
            EXPECT_FALSE(jpeg->Grayscale());
            std::vector<uint8_t> file = FileOf(which);
            // In a JPEG file, FF C0 starts a baseline frame header. From there, byte 9 is the
            // component count and byte 11 + 3c holds component c's sampling factors, where 0x11
            // means one sample each way.
            const uint8_t marker[] = {0xFF, 0xC0};
            auto sof = std::search(file.begin(), file.end(), std::begin(marker), std::end(marker));
            ASSERT_NE(sof, file.end()) << "baseline frame";
            EXPECT_EQ(sof[9], 3);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sof[11 + 3 * c], 0x11) << "no chroma subsampling";
        }
}

TEST(Assets, ThreeLooksDifferOnlyInsideTheButtons)
{
    for (const TSkin& skin : kSkins) {
        TPicture looks[3];
        for (int look = 0; look < 3; ++look)
            LoadAssetPicture(TAssetPicture(skin.Normal + look), looks[look]);
        SCOPED_TRACE(AssetPictureName(skin.Normal));
        // A compressed 8 x 8 block that no button touches comes out the same.
        auto touchesButton = [&](int x, int y) {
            TRect block = Bounds(x / 8 * 8, y / 8 * 8, 8, 8);
            return std::any_of(skin.Buttons.begin(), skin.Buttons.end(), [&](const TRect& r) { return !r.Intersect(block).IsEmpty(); });
        };
        for (int look = 1; look < 3; ++look) {
            int differing = 0;
            for (int y = 0; y < skin.Height; ++y)
                for (int x = 0; x < skin.Width; ++x)
                    if (!touchesButton(x, y) && PixelsOf(looks[0]).Row(y)[x] != PixelsOf(looks[look]).Row(y)[x])
                        ++differing;
            EXPECT_EQ(differing, 0) << "look " << look;
        }
        for (const TRect& r : skin.Buttons)
            for (int a = 0; a < 3; ++a)
                for (int b = a + 1; b < 3; ++b) {
                    // For each pair of looks, the average over a button of each pixel's largest
                    // channel difference must exceed 4, so every button visibly changes between
                    // looks. The division is integer.
                    long sum = 0;
                    for (int y = r.Top; y < r.Bottom; ++y)
                        for (int x = r.Left; x < r.Right; ++x)
                            sum += Distance(PixelsOf(looks[a]).Row(y)[x], Channel(PixelsOf(looks[b]).Row(y)[x], 16),
                                Channel(PixelsOf(looks[b]).Row(y)[x], 8), Channel(PixelsOf(looks[b]).Row(y)[x], 0));
                    EXPECT_GT(sum / (r.Width() * r.Height()), 4) << "button at " << r.Left << "," << r.Top << " looks " << a << b;
                }
    }
}

TEST(Assets, MainSkinLayout)
{
    TPicture skin;
    LoadAssetPicture(apMainNormal, skin);
    const TPixelBuffer& p = PixelsOf(skin);
    // True when every pixel of r is within tolerance of the colour on its largest channel
    // difference.
    auto allWithin = [&](const TRect& r, int red, int green, int blue, int tolerance) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (Distance(p.Row(y)[x], red, green, blue) > tolerance)
                    return false;
        return true;
    };
    EXPECT_TRUE(allWithin(Rect(120, 56, 266, 362), 0, 0, 0, 24)) << "board opening dark";
    EXPECT_TRUE(allWithin(Rect(296, 105, 330, 138), 0, 0, 0, 24)) << "preview opening dark";
    EXPECT_TRUE(allWithin(Bounds(315, 186, 90, 17), 236, 106, 178, 14)) << "score label on the digits' pink";
    // Corner samples, including one on the right edge at row 200, must be near black.
    for (TPoint corner : {Point(0, 0), Point(455, 0), Point(0, 425), Point(455, 200)})
        EXPECT_LT(Distance(p.Row(corner.Y)[corner.X], 0, 0, 0), 16) << "outside the shape";
    // The surface itself is bright and colourful, not black.
    EXPECT_GT(Channel(p.Row(200)[40], 16) + Channel(p.Row(200)[40], 0), 150);
}

TEST(Assets, BackgroundsAndPreviewPictures)
{
    TPicture board, next, display, nextPicture;
    LoadAssetPicture(apBoardBackground, board);
    LoadAssetPicture(apNextBackground, next);
    LoadAssetPicture(apDisplay, display);
    LoadAssetPicture(apNext, nextPicture);
    struct Expect {
        TPicture* Picture;
        TAssetPicture Which;
        int Width, Height;
        TPixelFormat Format;
    };
    // Each entry pairs a loaded picture with its expected size and pixel format, and all four must
    // decode as bitmaps.
    for (const Expect& e : {Expect{&board, apBoardBackground, 160, 320, pf24bit}, Expect{&next, apNextBackground, 48, 48, pf24bit},
             Expect{&display, apDisplay, 160, 320, pf24bit}, Expect{&nextPicture, apNext, 97, 89, pf32bit}}) {
        SCOPED_TRACE(AssetPictureName(e.Which));
        auto* bitmap = dynamic_cast<TBitmap*>(e.Picture->Graphic());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Width(), e.Width);
        EXPECT_EQ(bitmap->Height(), e.Height);
        EXPECT_EQ(bitmap->PixelFormat(), e.Format);
        std::vector<uint8_t> file = FileOf(e.Which);
        // The BMP file header is 14 bytes, so byte 14 starts the info header with its size. Byte
        // 25 is the top byte of the height, whose sign bit would mean top-down rows. Byte 30 is
        // the low byte of the compression field.
        EXPECT_EQ(file[14], 40) << "40-byte header";
        EXPECT_EQ(file[25] & 0x80, 0) << "bottom-up";
        EXPECT_EQ(file[30], 0) << "uncompressed";
    }
    // The display picture holds the very same pixels as the board background.
    EXPECT_EQ(PixelsOf(display).Pixels, PixelsOf(board).Pixels);
    const TPixelBuffer &b = PixelsOf(board), &n = PixelsOf(next), &np = PixelsOf(nextPicture);
    // Light pink at the upper right, blue-violet at the lower left.
    TPixel upperRight = b.Row(0)[159], lowerLeft = b.Row(319)[0];
    EXPECT_GT(Channel(upperRight, 16), 230);
    EXPECT_GT(Channel(lowerLeft, 0), Channel(lowerLeft, 16));
    // Along the top row and the right column of the 48 x 48 next background, each edge pixel's
    // green is below its inner neighbour's. The corners are skipped.
    for (int i = 1; i < 47; ++i) {
        EXPECT_LT(Channel(n.Row(0)[i], 8), Channel(n.Row(1)[i], 8)) << "frame darker, top " << i;
        EXPECT_LT(Channel(n.Row(i)[47], 8), Channel(n.Row(i)[46], 8)) << "frame darker, right " << i;
    }
    // The 97 x 89 preview carries the next background in its upper left 48 x 48 and black
    // everywhere else. Only colour is compared; alpha is left out.
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 97; ++x)
            ASSERT_EQ(np.Row(y)[x] & 0xFFFFFFu, x < 48 && y < 48 ? n.Row(y)[x] & 0xFFFFFFu : 0u) << x << "," << y;
}

TEST(Assets, BoxesAreOpaqueGlossyAndOfTheTablesColours)
{
    const int typical[10][3] = {{255, 3, 3}, {31, 134, 206}, {31, 72, 206}, {55, 160, 49}, {194, 41, 180},
        {178, 183, 45}, {38, 105, 29}, {86, 48, 141}, {33, 162, 136}, {204, 106, 35}};
    TImageList boxes(nullptr);
    LoadAssetImageList(alBoxes, boxes);
    ASSERT_EQ(boxes.Count(), 10);
    EXPECT_EQ(boxes.Width(), 16);
    EXPECT_EQ(boxes.Height(), 16);
    for (int k = 0; k < 10; ++k) {
        // An all-zero mask is taken as fully opaque.
        const std::vector<uint8_t>& mask = boxes.Mask(k);
        EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](uint8_t t) { return t == 0; })) << k;
        std::vector<TPixel> pixels = boxes.Image(k).Pixels;
        // The typical pixel: the median of each channel.
        for (int c = 0; c < 3; ++c) {
            std::vector<int> values;
            for (TPixel p : pixels)
                values.push_back(Channel(p, 16 - 8 * c));
            // With 256 pixels, nth_element at 128 gives the upper of the two middle values. It
            // must lie within 24 of the table's value for that box and channel; c 0, 1 and 2 read
            // red, green and blue.
            std::nth_element(values.begin(), values.begin() + 128, values.end());
            EXPECT_NEAR(values[128], typical[k][c], 24) << "box " << k << " channel " << c;
        }
        // The gloss: almost white in the upper left corner's quarter.
        TPixel gloss = boxes.Image(k).Row(3)[3];
        // Pixel (3, 3) must have all three channels above 190.
        EXPECT_GT(std::min({Channel(gloss, 16), Channel(gloss, 8), Channel(gloss, 0)}), 190) << k;
    }
}

TEST(Assets, DigitsAreOpaqueOnPinkCells)
{
    TImageList digits(nullptr);
    LoadAssetImageList(alDigits, digits);
    ASSERT_EQ(digits.Count(), 10);
    EXPECT_EQ(digits.Width(), 10);
    EXPECT_EQ(digits.Height(), 16);
    std::vector<std::vector<TPixel>> seen;
    for (int k = 0; k < 10; ++k) {
        const TPixelBuffer& cell = digits.Image(k);
        const std::vector<uint8_t>& mask = digits.Mask(k);
        EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](uint8_t t) { return t == 0; })) << k;
        for (TPoint corner : {Point(0, 0), Point(9, 0), Point(0, 15), Point(9, 15)})
            EXPECT_LE(Distance(cell.Row(corner.Y)[corner.X], 236, 106, 178), 6) << "digit " << k;
        // Light violet glyph pixels and dark purple outline pixels.
        int light = 0, dark = 0;
        for (TPixel p : cell.Pixels) {
            light += Channel(p, 0) > 220 && Channel(p, 8) > 170;
            dark += Channel(p, 16) < 170 && Channel(p, 8) < 75;
        }
        EXPECT_GT(light, 8) << k;
        EXPECT_GT(dark, 8) << k;
        seen.push_back(cell.Pixels);
    }
    std::sort(seen.begin(), seen.end());
    // After sorting, unique leaves the end unchanged only if no two digit images are equal.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "ten different glyphs";
}

TEST(Assets, IconIsSixteenColoursWithAMask)
{
    const TStoredAsset& stored = StoredAsset("Icon.bmp");
    TMemoryStream stream({stored.Data, stored.Data + stored.Size});
    TBmpImage icon = ReadBmp(stream);
    EXPECT_EQ(icon.Format, pf4bit);
    EXPECT_LE(icon.Palette.size(), 16u);
    TPixelBuffer pixels = AssetIconPixels();
    ASSERT_EQ(pixels.Width, 32);
    ASSERT_EQ(pixels.Height, 32);
    // A pixel counts as transparent when its top (alpha) byte is 0. Of the 1024 pixels, more than
    // 50 and fewer than 512 must be transparent.
    int transparent = int(std::count_if(pixels.Pixels.begin(), pixels.Pixels.end(), [](TPixel p) { return (p >> 24) == 0; }));
    EXPECT_GT(transparent, 50);
    EXPECT_LT(transparent, 512);
}

}  // namespace
}  // namespace nuv
