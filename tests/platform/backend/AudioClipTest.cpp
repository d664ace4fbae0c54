// Sounds converted to the device format: values, channels, rates, the
// length limit and the fades at the edges; and the cache of converted clips.
#include "platform/backend/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/backend/ClipCache.h"

using namespace nuv;

namespace {

// Copies the values' bytes in memory order, two bytes a value.
std::vector<uint8_t> S16(const std::vector<int16_t>& values)
{
    std::vector<uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Copies the floats' bytes in memory order, four bytes a value.
std::vector<uint8_t> F32(const std::vector<float>& values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A null result means the sound was refused.
std::shared_ptr<const TAudioClip> Convert(TSampleFormat format, int channels, int rate, const std::vector<uint8_t>& bytes)
{
    return ConvertClip({format, channels, rate}, bytes.data(), bytes.size());
}

}  // namespace

TEST(AudioClip, DeviceFormatSamplesPassUnchangedBetweenTheFades)
{
    std::vector<int16_t> values;
    for (int i = 0; i < 4000; ++i)
        values.push_back(static_cast<int16_t>(i * 37 - 30000));
    // In 16-bit stereo at 44100 Hz, 4000 values make 2000 frames; samples 400 to 3599 lie past
    // both edge fades and must equal their input.
    auto clip = Convert(sfS16, 2, 44100, S16(values));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2000);
    EXPECT_EQ(clip->SourceFrames, 2000);
    for (size_t i = 400; i < 3600; ++i)
        ASSERT_EQ(clip->Samples[i], values[i]) << i;
}

TEST(AudioClip, EachSourceFormatMapsOntoTheSixteenBitRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Results: U8 is offset by 128 and scaled by 256, so 192 gives 64 x 256 = 16384; S32 keeps its
    // high 16 bits; F32 is scaled by 32768 and clamped, so 0.5 gives 16384, 2.0 gives 32767 and a
    // NaN gives 0.
    struct {
        TSampleFormat Format;
        std::vector<uint8_t> Bytes;  // one mono frame, held for a second
        int16_t Expected;
    } cases[] = {
        {sfU8, {0}, -32768},
        {sfU8, {128}, 0},
        {sfU8, {192}, 16384},
        {sfS16, S16({-32768}), -32768},
        {sfS16, S16({12345}), 12345},
        {sfS32, {0, 0, 0, 0x40}, 16384},
        {sfS32, {0, 0, 0, 0x80}, -32768},
        {sfF32, F32({0.5f}), 16384},
        {sfF32, F32({2.0f}), 32767},
        {sfF32, F32({-7.0f}), -32768},
        {sfF32, F32({nan}), 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> second;
        for (int i = 0; i < 1000; ++i)
            second.insert(second.end(), c.Bytes.begin(), c.Bytes.end());
        // 1000 frames at 1000 Hz last one second and become 44100 stereo frames; sample 44100 is
        // the left of frame 22050, far from the fades.
        auto clip = Convert(c.Format, 1, 1000, second);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->Frames(), 44100);
        EXPECT_EQ(clip->Samples[44100], c.Expected) << c.Format;  // left, mid-way
        EXPECT_EQ(clip->Samples[44101], c.Expected) << c.Format;  // mono plays on both sides
    }
}

TEST(AudioClip, RatesAreInterpolatedAndExtraChannelsDropped)
{
    // 22050 Hz, three channels: left rises by 1000 a frame, right is fixed,
    // the third is never heard.
    std::vector<int16_t> values;
    for (int i = 0; i < 1000; ++i)
        values.insert(values.end(), {static_cast<int16_t>(i * 20), -500, 30000});
    // 22050 Hz doubles to 44100, so 1000 source frames become 2000; output frame 1000 is source
    // frame 500, 500 x 20 = 10000, and frame 1001 lies half-way to 10020, giving 10010.
    auto clip = Convert(sfS16, 3, 22050, S16(values));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2000);
    EXPECT_EQ(clip->Samples[2 * 1000], 500 * 20);      // frame 1000 is source frame 500
    EXPECT_EQ(clip->Samples[2 * 1001], 500 * 20 + 10);  // and half-way to the next
    EXPECT_EQ(clip->Samples[2 * 1001 + 1], -500);
}

TEST(AudioClip, TheEdgesFadeSoNoSoundStartsOrEndsWithAStep)
{
    // One second of a constant 20000: the ramps bring the first and last samples near zero, frame
    // 43 stands half-way at 10000, and the middle is untouched.
    auto clip = Convert(sfS16, 1, 44100, S16(std::vector<int16_t>(44100, 20000)));
    ASSERT_TRUE(clip);
    const auto& s = clip->Samples;
    EXPECT_LT(std::abs(s.front()), 400);
    EXPECT_LT(std::abs(s.back()), 400);
    EXPECT_EQ(s[2 * 43], 10000);  // half-way up the 2 ms ramp
    EXPECT_EQ(s[2 * 22050], 20000);
}

TEST(AudioClip, SoundsLongerThanTheLimitAreRefusedBeforeConverting)
{
    struct {
        int Rate;
        size_t Frames;
        bool Plays;
    } cases[] = {
        {1, 10, true},            // ten seconds at 1 Hz: 441,000 frames
        {1, 11, false},
        {1, 40000, false},        // the frozen-game case: eleven hours
        {44100, 441000, true},
        {44100, 441001, false},
        {768000, 7680001, false},
        {8000, 0, true},          // an empty sound plays nothing, successfully
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.Frames);
        auto clip = Convert(sfU8, 1, c.Rate, bytes);
        EXPECT_EQ(clip != nullptr, c.Plays) << c.Rate << " Hz, " << c.Frames << " frames";
    }
    // A sound with zero channels is refused too.
    EXPECT_FALSE(Convert(sfS16, 0, 44100, S16({1, 2})));
}

TEST(ClipCache, FindsClipsByFormatAndSamplesAndRemembersRefusals)
{
    TClipCache cache;
    std::vector<uint8_t> a = {1, 2, 3, 4}, b = {1, 2, 3, 5};
    // A key covers format, rate and the bytes of the given size, so a shorter size or a different
    // rate gives another key over the same bytes.
    auto key = [](const std::vector<uint8_t>& bytes, int rate = 8000, size_t size = 4) {
        return TClipCache::KeyOf({sfU8, 1, rate}, bytes.data(), size);
    };
    auto clip = std::make_shared<TAudioClip>();
    std::shared_ptr<const TAudioClip> found;
    EXPECT_FALSE(cache.Find(key(a), found));
    cache.Add(key(a), clip);
    // A stored null records a refusal: Find then succeeds and hands back null, while a key never
    // added makes Find return false.
    cache.Add(key(b), nullptr);
    EXPECT_TRUE(cache.Find(key(a), found));
    EXPECT_EQ(found, clip);
    EXPECT_TRUE(cache.Find(key(b), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(cache.Find(key(a, 8000, 3), found));
    EXPECT_FALSE(cache.Find(key(a, 8001), found));
}

TEST(ClipCache, LetsTheLeastRecentlyUsedGoFirstAndKeepsWithinItsBytes)
{
    TClipCache cache;
    auto key = [](uint8_t n) { return TClipCache::KeyOf(kDeviceFormat, &n, 1); };
    auto sized = [](size_t samples) {
        auto clip = std::make_shared<TAudioClip>();
        clip->Samples.resize(samples);
        return clip;
    };
    // Filling the cache to its entry limit with one-sample clips; once key 0 is found it is the
    // most recent, so adding one more evicts key 1 and the count stays at the limit.
    for (uint8_t n = 0; n < TClipCache::kMaxEntries; ++n)
        cache.Add(key(n), sized(1));
    std::shared_ptr<const TAudioClip> found;
    ASSERT_TRUE(cache.Find(key(0), found));  // 0 is now the most recent
    cache.Add(key(100), sized(1));
    EXPECT_EQ(cache.Count(), TClipCache::kMaxEntries);
    EXPECT_TRUE(cache.Find(key(0), found));
    EXPECT_FALSE(cache.Find(key(1), found));

    // Each clip holds just over half of kMaxBytes, so two cannot stay together and the older one,
    // key 200, is evicted.
    const size_t half = TClipCache::kMaxBytes / 2 / sizeof(int16_t) + 1;
    cache.Add(key(200), sized(half));
    cache.Add(key(201), sized(half));
    EXPECT_FALSE(cache.Find(key(200), found));
    EXPECT_TRUE(cache.Find(key(201), found));
    cache.Add(key(202), sized(3 * half));  // alone over the limit, it still stays
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(cache.Find(key(202), found));
}
