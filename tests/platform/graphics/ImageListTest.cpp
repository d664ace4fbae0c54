/*
 * Checks the image list's stream form: a header, two BMP bitmaps (colour, then a 1-bit mask) that
 * tile the images in a grid four wide, and a zero trailer. Fill builds ten images of distinct
 * colours, one with a single hole, and Written captures what WriteData produces. The tests read
 * fixed header offsets and the bitmaps, read a written list back into a new one, and feed ReadData
 * broken streams, expecting it to throw and leave the list as it was.
 */
#include "platform/graphics/ImageList.h"

#include <gtest/gtest.h>

#include "platform/graphics/BmpCodec.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {

// Little-endian 16-bit value at byte at; b must hold at least at + 2 bytes.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Ten images of w x h, image k filled with colour k; image 3 has one
// transparent pixel at (1, 2).
void Fill(TImageList& list, int w, int h)
{
    list.SetWidth(w);
    list.SetHeight(h);
    for (int k = 0; k < 10; ++k) {
        TPixelBuffer pixels;
        // Each channel repeats the digit k, so image 6 is opaque 0x666666; the tiles can then be
        // told apart in the colour bitmap.
        pixels.Resize(w, h, 0xFF000000u | uint32_t(k * 0x111111));
        std::vector<uint8_t> transparent(size_t(w * h), 0);
        // Index 2 * w + 1 is row 2, column 1 of the image.
        if (k == 3)
            transparent[size_t(2 * w + 1)] = 1;
        list.AddPixels(pixels, transparent);
    }
}

std::vector<uint8_t> Written(const TImageList& list)
{
    TMemoryStream stream;
    list.WriteData(stream);
    return stream.Bytes();
}

TEST(ImageListStream, HeaderBitmapsAndTrailerAsStored)
{
    // Two widths, so column offsets that scale with w are checked, not just one fixed layout.
    for (int w : {16, 10}) {
        TImageList list(nullptr);
        Fill(list, w, 16);
        std::vector<uint8_t> b = Written(list);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 2), "IL");
        EXPECT_EQ(Le16(b, 2), 0x0101);
        EXPECT_EQ(Le16(b, 4), 10);
        EXPECT_EQ(Le16(b, 6), 14);
        EXPECT_EQ(Le16(b, 8), 4);
        EXPECT_EQ(Le16(b, 10), w);
        EXPECT_EQ(Le16(b, 12), 16);
        // Bytes 14 to 27 are compared exactly as stored.
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 14, b.begin() + 18), std::vector<uint8_t>(4, 0xFF));
        EXPECT_EQ(Le16(b, 18), 0x10FF);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 20, b.begin() + 28), std::vector<uint8_t>(8, 0xFF));

        TMemoryStream stream(b);
        stream.SetPosition(28);
        TBmpImage colour = ReadBmp(stream);
        TBmpImage mask = ReadBmp(stream);
        EXPECT_EQ(colour.Format, pf32bit);
        EXPECT_EQ(mask.Format, pf1bit);
        EXPECT_EQ(mask.Palette, (std::vector<TColor>{clBlack, clWhite}));
        // Four images per row; at height 16 the grid has four rows, so 64 pixels hold up to 16
        // images.
        for (const TBmpImage* image : {&colour, &mask}) {
            EXPECT_EQ(image->Pixels.Width, 4 * w);
            EXPECT_EQ(image->Pixels.Height, 64);
        }
        // Image 6 sits in the second row, third column; image 3's hole is white.
        EXPECT_EQ(colour.Pixels.Row(16)[2 * w] & 0xFFFFFFu, 0x666666u);
        // In the mask the transparent pixel is white and an opaque one, the next column, is black.
        EXPECT_EQ(mask.Pixels.Row(2)[3 * w + 1], 0xFFFFFFFFu);
        EXPECT_EQ(mask.Pixels.Row(2)[3 * w + 2], 0xFF000000u);
        // After the two bitmaps exactly 22 bytes remain, and the last 22 bytes of the stream are
        // all zero.
        EXPECT_EQ(stream.Size() - stream.Position(), 22);
        EXPECT_EQ(std::vector<uint8_t>(b.end() - 22, b.end()), std::vector<uint8_t>(22, 0));
    }
}

TEST(ImageListStream, RoundTripsImagesAndMasks)
{
    TImageList list(nullptr), back(nullptr);
    Fill(list, 10, 16);
    TMemoryStream stream(Written(list));
    back.ReadData(stream);
    // ReadData must consume the whole stream, trailer included.
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(back.Count(), 10);
    EXPECT_EQ(back.Width(), 10);
    EXPECT_EQ(back.Height(), 16);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(back.Image(k).Pixels, list.Image(k).Pixels) << k;
        EXPECT_EQ(back.Mask(k), list.Mask(k)) << k;
    }
}

TEST(ImageListStream, BadStreamsRaiseAndLeaveTheList)
{
    TImageList source(nullptr);
    Fill(source, 16, 16);
    std::vector<uint8_t> good = Written(source);
    // Copies the good stream and writes v little-endian at offset at.
    auto patch = [&good](size_t at, uint16_t v) {
        auto b = good;
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
        return b;
    };
    // A capacity of 40 lets the count of 17 pass the capacity check, but 17 images are more than
    // the 16 that the grid holds.
    auto overfull = patch(6, 40);
    overfull[4] = 17;  // more images than the 64 x 64 bitmaps hold
    const std::vector<uint8_t> cases[] = {
        {}, patch(0, 0x4949), patch(2, 0x0600), patch(4, 15) /* more images than capacity */, overfull,
        patch(10, 0), patch(12, 300),
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // trailer cut short
    };
    // The target holds width 10 while every bad stream comes from width 16, so a partly applied
    // read would show in Width.
    TImageList list(nullptr);
    Fill(list, 10, 16);
    for (size_t i = 0; i < std::size(cases); ++i) {
        TMemoryStream stream(cases[i]);
        EXPECT_THROW(list.ReadData(stream), Exception) << i;
        EXPECT_EQ(list.Count(), 10);
        EXPECT_EQ(list.Width(), 10);
    }
}

}  // namespace
}  // namespace nuv
