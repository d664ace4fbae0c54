/*
 * Checks ParseWave, which reads a RIFF wave image from a byte buffer into a TWaveSound whose
 * samples are converted to one of the player's sample formats. WaveImage builds each image, and
 * tests patch its header at fixed offsets to make odd or broken input: 20 tag, 22 channels, 24
 * rate, 32 block align, 34 bits, and 36 and 40 the data chunk's id and length.
 */
#include "platform/system/WaveFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/WaveImage.h"

using namespace nuv;
using nuv::testing::WaveImage;

TEST(WaveFile, ReadsEveryFormatThePlayerTakes)
{
    // BytesPerFrameOut is the size of a frame after conversion. For example, 24-bit stereo widens
    // to 32-bit samples, so its 10 frames give Size 10 × 8 = 80.
    struct {
        uint16_t Tag, Bits, Channels;
        TSampleFormat Expected;
        size_t BytesPerFrameOut;
    } cases[] = {
        {1, 8, 1, sfU8, 1}, {1, 16, 2, sfS16, 4}, {1, 24, 2, sfS32, 8},
        {1, 32, 1, sfS32, 4}, {3, 32, 1, sfF32, 4}, {3, 64, 2, sfF32, 8},
        {0xFFFE, 16, 2, sfS16, 4},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = WaveImage(c.Tag, c.Bits, c.Channels, 22050, 10);
        TWaveSound sound;
        // The tag and bit depth go into the failure message, so a failing case can be told apart
        // in the loop.
        ASSERT_TRUE(ParseWave(image.data(), image.size(), sound)) << c.Tag << "/" << c.Bits;
        EXPECT_EQ(sound.Format.Format, c.Expected);
        EXPECT_EQ(sound.Format.Channels, c.Channels);
        EXPECT_EQ(sound.Format.Rate, 22050);
        EXPECT_EQ(sound.Size, 10 * c.BytesPerFrameOut);
        EXPECT_EQ(sound.Frames(), 10);
    }
}

TEST(WaveFile, TwentyFourBitSamplesWidenInTheHighBytes)
{
    std::vector<uint8_t> image = WaveImage(1, 24, 1, 8000, 0);
    const uint8_t sample[3] = {0x56, 0x34, 0x12};
    image.insert(image.end(), sample, sample + 3);
    std::memcpy(&image[40], "\x03\x00\x00\x00", 4);  // data length
    TWaveSound sound;
    ASSERT_TRUE(ParseWave(image.data(), image.size(), sound));
    // The bytes 0x56 0x34 0x12 form the little-endian sample 0x123456. Widening to 32 bits moves
    // it into the top three bytes, which gives 0x12345600.
    int32_t value = 0;
    std::memcpy(&value, sound.Samples, 4);
    EXPECT_EQ(value, 0x12345600);
}

TEST(WaveFile, LyingSizesNeverReachPastTheImage)
{
    std::vector<uint8_t> image = WaveImage(1, 16, 2, 44100, 100);
    std::memcpy(&image[40], "\xFF\xFF\xFF\x7F", 4);  // data claims 2 GB
    image.push_back(0x11);  // and half a frame at the end
    TWaveSound sound;
    ASSERT_TRUE(ParseWave(image.data(), image.size(), sound));
    // 100 frames of 16-bit stereo are 400 bytes. The claimed length is cut to what the buffer
    // holds, and the odd trailing byte, not a whole frame, is dropped.
    EXPECT_EQ(sound.Size, 400u);  // whole frames only
}

TEST(WaveFile, RefusesWhatItCannotPlay)
{
    std::vector<uint8_t> good = WaveImage(1, 16, 2, 44100, 4);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> image = good;
        std::memcpy(&image[at], bytes.data(), bytes.size());
        return image;
    };
    // Apart from the empty and the cut images, each entry differs from good in one patched header
    // field. The index i in the failure message names the entry that parsed.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 30),  // cut inside fmt
        with(0, {'R', 'I', 'F', 'X'}),
        with(20, {2, 0}),  // ADPCM
        with(22, {0, 0}),  // no channels
        with(22, {9, 0}),  // too many channels
        with(24, {0, 0, 0, 0}),  // rate 0
        with(32, {3, 0}),  // block align that fits no frame
        with(34, {12, 0}),  // 12-bit samples
        with(32, {0, 0, 0, 0}),  // 0-bit samples in 0-byte frames
        with(36, {'d', 'a', 't', 'X'}),  // no data chunk
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        TWaveSound sound;
        EXPECT_FALSE(ParseWave(bad[i].data(), bad[i].size(), sound)) << i;
    }
}
