#include "services/NuvSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/backend/AudioOutput.h"
#include "support/ScratchDir.h"
#include "support/WaveImage.h"

using namespace nuv;

namespace {

struct TCall {
    bool Null;
    UINT Flags;
    size_t Size;
};

std::vector<TCall> gCalls;

BOOL Recorder(LPCSTR sound, UINT flags, size_t size)
{
    gCalls.push_back({sound == nullptr, flags, size});
    return TRUE;
}

struct SoundFixture : ::testing::Test {
    TNuvSound sound{nullptr};
    void SetUp() override
    {
        gCalls.clear();
        TNuvSound::PlaySoundProc = &Recorder;
    }
    void TearDown() override { TNuvSound::PlaySoundProc = &sndPlaySoundA; }
};

}  // namespace

TEST_F(SoundFixture, PlayPassesTheFlagsOfEachLocationAndMode)
{
    TMemoryStream wav(nuv::testing::WaveImage(1, 16, 2, 44100, 4));
    struct {
        TLocation Location;
        bool Sync;
        UINT Flags;
    } cases[] = {
        {wlInFile, false, 3}, {wlInFile, true, 2}, {wlInMemory, false, 7}, {wlInMemory, true, 6},
    };
    for (const auto& c : cases) {
        if (c.Location == wlInFile)
            sound.SetFileName("sound.wav");
        else
            sound.SetWAVLocation(wlInMemory);
        sound.SetSyncPlay(c.Sync);
        gCalls.clear();
        sound.Play();
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].Flags, c.Flags);
    }
    EXPECT_EQ(sound.FileName(), "");  // emptied by the switch to memory
}

TEST_F(SoundFixture, AFileLocatedSoundReadsNothing)
{
    TMemoryStream stream(std::vector<uint8_t>(100, 1));
    stream.SetPosition(10);
    sound.LoadFromStream(&stream, 50);
    EXPECT_EQ(sound.ErrorCode, 0);
    EXPECT_EQ(stream.Position(), 10);
    EXPECT_EQ(sound.WAVData(), nullptr);
}

TEST_F(SoundFixture, SizeZeroLeavesNoBufferAndPlayStopsTheSound)
{
    sound.SetWAVLocation(wlInMemory);
    TMemoryStream stream(std::vector<uint8_t>(100, 1));
    sound.LoadFromStream(&stream, 0);
    EXPECT_EQ(sound.ErrorCode, 0);
    EXPECT_EQ(sound.WAVData(), nullptr);
    sound.Play();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].Null);
}

TEST_F(SoundFixture, AShortStreamKeepsTheBufferWithTheRestZeroed)
{
    sound.SetWAVLocation(wlInMemory);
    TMemoryStream stream(std::vector<uint8_t>(100, 0xEE));
    stream.SetPosition(60);
    sound.LoadFromStream(&stream, 64);
    EXPECT_EQ(sound.ErrorCode, 3);
    ASSERT_NE(sound.WAVData(), nullptr);
    EXPECT_EQ(sound.WAVSize(), 64);
    std::vector<uint8_t> bytes(sound.WAVData(), sound.WAVData() + 64);
    EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + 40, 0xEE), 40);
    EXPECT_EQ(std::count(bytes.begin() + 40, bytes.end(), 0), 24);
    sound.Play();
    EXPECT_EQ(gCalls.back().Size, 64u);  // handed over all the same
}

TEST_F(SoundFixture, ABufferIsNeverReleasedWithoutStoppingFirst)
{
    sound.SetWAVLocation(wlInMemory);
    TMemoryStream stream(nuv::testing::WaveImage(1, 16, 2, 44100, 4));
    sound.LoadFromStream(&stream, static_cast<int32_t>(stream.Size()));
    sound.Play();
    sound.AllocBuffer(10);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_TRUE(gCalls[1].Null);
    {
        TNuvSound dying(nullptr);
        dying.SetWAVLocation(wlInMemory);
        dying.AllocBuffer(10);
    }
    EXPECT_TRUE(gCalls.back().Null);
}

// The real player, on the dummy audio driver the unit tests run with.
TEST(SoundPlayer, FailsAtOnceForWhatCannotPlay)
{
    nuv::testing::TScratchDir dir;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sndPlaySoundA(dir.File("missing.wav").c_str(), SND_NODEFAULT), FALSE);
    const char junk[] = "RIFF\x04\x00\x00\x00WAVE";
    EXPECT_EQ(sndPlaySoundA(junk, SND_MEMORY | SND_NODEFAULT, sizeof junk), FALSE);
    EXPECT_EQ(sndPlaySoundA(nullptr, SND_NODEFAULT), TRUE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SoundPlayer, PlaysAsynchronouslyOrToTheEnd)
{
    std::vector<uint8_t> wav = nuv::testing::WaveImage(1, 16, 1, 8000, 2400);  // 300 ms
    TAudioOutput* output = AudioOutput();
    if (!output)
        GTEST_SKIP() << "no audio driver";
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(wav.data()), SND_ASYNC | SND_MEMORY, wav.size()), TRUE);
    EXPECT_TRUE(output->IsPlaying());
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE);
    EXPECT_FALSE(output->IsPlaying());
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(wav.data()), SND_MEMORY, wav.size()), TRUE);
    EXPECT_FALSE(output->IsPlaying());
}

// SDL's disk driver writes what the device plays to a file: the samples of
// a WAV played through TNuvSound must arrive there unchanged.
TEST(SoundPlayer, SamplesReachTheDevice)
{
    nuv::testing::TScratchDir dir;
    std::string out = dir.File("out.raw");
    std::vector<uint8_t> samples;
    for (int i = 0; i < 4410 * 4; ++i)
        samples.push_back(static_cast<uint8_t>(i * 7 + 3));
    TMemoryStream stream(nuv::testing::WaveImage(1, 16, 2, 44100, 0, samples));

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string previous = driver ? driver : "";
    CloseAudioOutput();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    TNuvSound sound(nullptr);
    sound.SetWAVLocation(wlInMemory);
    sound.SetSyncPlay(true);
    sound.LoadFromStream(&stream, static_cast<int32_t>(stream.Size()));
    sound.Play();
    int played = sound.ErrorCode;
    CloseAudioOutput();
    if (driver)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    ASSERT_EQ(played, 0);
    std::vector<uint8_t> written = nuv::testing::ReadBytes(out);
    EXPECT_NE(std::search(written.begin(), written.end(), samples.begin(), samples.end()), written.end());
}
