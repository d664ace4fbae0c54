/*
 * Tests TNuvSound, which plays a wave file by name or a wave image held in a memory buffer, and
 * sndPlaySoundA, the player beneath it. SoundFixture swaps TNuvSound::PlaySoundProc for Recorder,
 * so each call is captured in gCalls instead of played, and restores sndPlaySoundA afterwards.
 * SoundPlayer runs the real player on a headless application whose audio output records clips,
 * plays and stops, with a clock the test advances. The tests cover flags per location and mode,
 * loading from a stream, stopping before a buffer is freed, conversion caching, and refusal of
 * sounds that cannot play.
 */
#include "services/NuvSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "services/NuvStorage.h"
#include "support/ScratchDir.h"
#include "support/WaveImage.h"

using namespace nuv;

namespace {

// One recorded call: whether the sound pointer was null, the flags, and the size argument.
struct TCall {
    bool Null;
    UINT Flags;
    size_t Size;
};

// Shared by Recorder and the tests. It is cleared in SetUp and again wherever a test counts calls
// from a known point.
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
    // Across the table, async adds 1 to the flags and memory adds 4, over a base of 2 that all
    // four cases carry.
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
    // The default location is a file, so loading copies nothing, leaves the stream at 10 and
    // reports no error.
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
    // With no buffer, Play passes a null sound, which stops whatever is playing.
    sound.Play();
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_TRUE(gCalls[0].Null);
}

TEST_F(SoundFixture, AShortStreamKeepsTheBufferWithTheRestZeroed)
{
    sound.SetWAVLocation(wlInMemory);
    TMemoryStream stream(std::vector<uint8_t>(100, 0xEE));
    stream.SetPosition(60);
    // Only 40 bytes remain after position 60. The 64-byte buffer gets those 40 followed by 24 zero
    // bytes, and ErrorCode 3 reports the short read.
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
    // The loaded image was playing, so reallocating first makes a null call that stops it. A
    // memory sound destroyed with a buffer does the same.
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

namespace {

// The real player, on the headless backend's audio output, which records
// what it is given.
struct SoundPlayer : ::testing::Test {
    SoundPlayer()
    {
        // The backend is moved into the application, so Driver keeps a raw pointer for reaching
        // its audio and clock. App owns the backend.
        auto backend = std::make_unique<THeadlessBackend>();
        Driver = backend.get();
        App = std::make_unique<TApplication>(std::move(backend));
    }
    TNullAudio& Audio() { return *Driver->Audio(); }
    static BOOL PlayImage(const std::vector<uint8_t>& wav, UINT flags = SND_ASYNC | SND_MEMORY)
    {
        // In memory mode the third argument tells the player how many bytes the image has.
        return sndPlaySoundA(reinterpret_cast<LPCSTR>(wav.data()), flags, wav.size());
    }

    THeadlessBackend* Driver = nullptr;
    std::unique_ptr<TApplication> App;
};

}  // namespace

TEST_F(SoundPlayer, FailsForWhatCannotPlay)
{
    nuv::testing::TScratchDir dir;
    EXPECT_EQ(sndPlaySoundA(dir.File("missing.wav").c_str(), SND_NODEFAULT), FALSE);
    // This short RIFF image has no fmt or data chunk, so it cannot play. A null sound is a stop
    // and succeeds even when nothing plays.
    const char junk[] = "RIFF\x04\x00\x00\x00WAVE";
    EXPECT_EQ(sndPlaySoundA(junk, SND_MEMORY | SND_NODEFAULT, sizeof junk), FALSE);
    EXPECT_EQ(sndPlaySoundA(nullptr, SND_NODEFAULT), TRUE);
    Audio().Available = false;  // a machine without a sound device
    EXPECT_EQ(PlayImage(nuv::testing::WaveImage(1, 16, 1, 8000, 800)), FALSE);
    EXPECT_TRUE(Audio().Played().empty());
}

TEST_F(SoundPlayer, PlaysAsynchronouslyOrToTheEnd)
{
    std::vector<uint8_t> wav = nuv::testing::WaveImage(1, 16, 1, 8000, 2400);  // 300 ms
    EXPECT_EQ(PlayImage(wav), TRUE);
    // 2400 frames at 8000 Hz last 300 ms. After 290 ms the async play is still going, and the null
    // call stops it.
    Driver->Clock().Advance(290);
    EXPECT_TRUE(Audio().IsPlaying());
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE);
    EXPECT_FALSE(Audio().IsPlaying());
    EXPECT_EQ(Audio().Stops(), 1);
    // Without SND_ASYNC the call returns only once the sound has ended, so nothing is playing
    // afterwards.
    EXPECT_EQ(PlayImage(wav, SND_MEMORY), TRUE);
    EXPECT_FALSE(Audio().IsPlaying());
    ASSERT_EQ(Audio().Played().size(), 2u);
    EXPECT_EQ(Audio().Played()[1].Frames, 2400);
    EXPECT_EQ(Audio().Played()[1].Format.Rate, 8000);
}

TEST_F(SoundPlayer, SamplesReachTheDeviceThroughTheComponent)
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < 4410 * 4; ++i)
        samples.push_back(static_cast<uint8_t>(i * 7 + 3));
    TMemoryStream stream(nuv::testing::WaveImage(1, 16, 2, 44100, 0, samples));
    TNuvSound sound(nullptr);
    sound.SetWAVLocation(wlInMemory);
    sound.LoadFromStream(&stream, static_cast<int32_t>(stream.Size()));
    sound.Play();
    ASSERT_EQ(sound.ErrorCode, 0);
    ASSERT_NE(Audio().Clip(), nullptr);
    const auto& played = Audio().Clip()->Samples;
    // played holds two-byte elements, so its count is half the byte count. Offset 1000 in it is
    // byte 2000, so the comparison skips 2000 bytes at each end.
    ASSERT_EQ(played.size() * 2, samples.size());
    // Between the fades at the edges, byte for byte.
    EXPECT_EQ(std::memcmp(played.data() + 1000, samples.data() + 2000, samples.size() - 4000), 0);
}

TEST_F(SoundPlayer, ASoundIsConvertedOnItsFirstPlayOnly)
{
    std::vector<uint8_t> wav = nuv::testing::WaveImage(1, 8, 1, 11025, 1000);
    std::vector<uint8_t> copy = wav;  // the same sound at another address
    ASSERT_EQ(PlayImage(wav), TRUE);
    const TAudioClip* first = Audio().Clip();
    ASSERT_EQ(PlayImage(wav), TRUE);
    EXPECT_EQ(Audio().Clip(), first);
    ASSERT_EQ(PlayImage(copy), TRUE);
    // The cache is keyed by content. The copy at another address reuses the first clip and Clips
    // keeps one entry, yet each of the three plays reaches the device.
    EXPECT_EQ(Audio().Clip(), first);
    EXPECT_EQ(Audio().Clips().Count(), 1u);
    EXPECT_EQ(Audio().Played().size(), 3u);
    copy.back() ^= 1;  // different bytes: a different sound
    ASSERT_EQ(PlayImage(copy), TRUE);
    EXPECT_NE(Audio().Clip(), first);
}

// A header claiming 1 Hz once made every play convert hours of sound on the
// loop's thread. Such a sound is refused, like any other that cannot play.
TEST_F(SoundPlayer, ASoundBeyondTheLengthLimitIsRefused)
{
    TMemoryStream stream(nuv::testing::WaveImage(1, 16, 1, 1, 300));  // five minutes
    TNuvSound sound(nullptr);
    sound.SetWAVLocation(wlInMemory);
    sound.LoadFromStream(&stream, static_cast<int32_t>(stream.Size()));
    // Playing twice checks that the refusal repeats on a later play. Each time ErrorCode is 4 and
    // nothing reaches the device.
    for (int landing = 0; landing < 2; ++landing) {
        sound.Play();
        EXPECT_EQ(sound.ErrorCode, 4);
    }
    EXPECT_TRUE(Audio().Played().empty());
}

// The game's own storage file with Fall.wav's rate set to 1 Hz, through the
// chain the main window runs: that sound is refused, the others play.
TEST_F(SoundPlayer, TheGameStorageWithASoundAtOneHertzPlaysTheOthers)
{
    // The storage file is looked for in bin, beside the directory that holds the test executable.
    auto storagePath = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "NUVBRK.dat";
    std::vector<uint8_t> file = nuv::testing::ReadBytes(storagePath);
    ASSERT_FALSE(file.empty()) << storagePath;
    // An entry header stores the name's length byte just before the name, so this byte plus the
    // name finds the entry for Fall.wav.
    const uint8_t fall[] = {8, 'F', 'a', 'l', 'l', '.', 'w', 'a', 'v'};
    auto entry = std::search(file.begin(), file.end(), std::begin(fall), std::end(fall));
    ASSERT_NE(entry, file.end());
    // The entry starts 4 bytes before the length byte, and its data starts 28 bytes in. The rate
    // lies 24 bytes into the wave image: after the 12-byte RIFF header, then the fmt id, the chunk
    // size, the tag and the channels, which take 12 more.
    const size_t rate = static_cast<size_t>(entry - file.begin()) - 4 + 28 + 24;  // the entry's fmt rate
    // The fmt id lies 12 bytes before the rate, which checks the offset sum before the file is
    // patched.
    ASSERT_EQ(std::string(file.begin() + long(rate) - 12, file.begin() + long(rate) - 8), "fmt ");
    // Writes the rate as the little-endian 32-bit value 1.
    std::fill_n(file.begin() + long(rate), 4, 0);
    file[rate] = 1;
    nuv::testing::TScratchDir dir;
    nuv::testing::WriteBytes(dir.File("NUVBRK.dat"), file);

    TNuvStorage storage(nullptr);
    storage.SetStoragePath(dir.File("NUVBRK.dat"));
    std::vector<int> codes;
    for (const char* name : {"Fall.wav", "ClearLine.wav", "OverFlow.wav", "TheBest.wav"}) {
        storage.LocateResource(name);
        ASSERT_EQ(storage.ErrorCode, 0) << name;
        TNuvSound sound(nullptr);
        sound.SetWAVLocation(wlInMemory);
        // Each sound reads ResSize bytes from where LocateResource left the storage stream.
        sound.LoadFromStream(storage.Stream(), storage.ResSize());
        sound.Play();
        codes.push_back(sound.ErrorCode);
    }
    EXPECT_EQ(codes, (std::vector<int>{4, 0, 0, 0}));
    EXPECT_EQ(Audio().Played().size(), 3u);
}

TEST(SoundPlayerAlone, WithoutAnApplicationNothingPlays)
{
    std::vector<uint8_t> wav = nuv::testing::WaveImage(1, 16, 1, 8000, 80);
    // Without a TApplication there is no audio output. Playing fails, but stopping still succeeds.
    EXPECT_EQ(sndPlaySoundA(reinterpret_cast<LPCSTR>(wav.data()), SND_ASYNC | SND_MEMORY, wav.size()), FALSE);
    EXPECT_EQ(sndPlaySoundA(nullptr, 0), TRUE);
}
