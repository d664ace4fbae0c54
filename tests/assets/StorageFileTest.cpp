// The storage file the build puts beside the program: four WAV entries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/ImageMagick.h"

namespace nuv {
namespace {

// Reads 32 or 16 bits little-endian at a byte offset; the caller must make sure those bytes exist.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// The test binary's own path, read from /proc/self/exe, locates the data file, so the check does
// not depend on the working directory.
std::filesystem::path StoragePath()
{
    // The tests run from build/tests; the program and its data live in build/bin.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "NUVBRK.dat";
}

TEST(StorageFile, HoldsTheFourSoundsAsPlainPcmWaves)
{
    std::vector<uint8_t> file = testing::ReadBytes(StoragePath());
    ASSERT_FALSE(file.empty()) << StoragePath();
    std::vector<std::string> names;
    size_t at = 0;
    while (at < file.size()) {
        // Each entry has a 28-byte head: 4 bytes giving the absolute offset of the next entry, a
        // name length byte of at most 23, and the name in 23 bytes. The WAV data runs from there
        // to the next offset.
        ASSERT_LE(at + 28, file.size());
        size_t next = Le32(file, at);
        ASSERT_GT(next, at + 28);
        ASSERT_LE(next, file.size());
        ASSERT_LE(file[at + 4], 23);
        names.emplace_back(file.begin() + long(at + 5), file.begin() + long(at + 5 + file[at + 4]));
        std::vector<uint8_t> wav(file.begin() + long(at + 28), file.begin() + long(next));
        SCOPED_TRACE(names.back());
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size counts everything after its first 8 bytes, and the data chunk size counts
        // everything after the 44-byte header. Together they leave room only for one fmt chunk and
        // one data chunk.
        EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le16(wav, 20), 1) << "PCM";
        EXPECT_EQ(Le16(wav, 22), 1) << "mono";
        EXPECT_TRUE(Le32(wav, 24) == 22050 || Le32(wav, 24) == 44100);
        EXPECT_EQ(Le16(wav, 34), 16);
        EXPECT_EQ(Le32(wav, 40), wav.size() - 44);
        // Peaks near -3 dBFS, and silence at both ends: no click.
        int peak = 0;
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(Le16(wav, i)))));
        // -3 dBFS of 32767 is about 23197. The first and last samples must also be near zero.
        EXPECT_NEAR(peak, 23197, 1200);
        EXPECT_LT(std::abs(int(int16_t(Le16(wav, 44)))), 300);
        EXPECT_LT(std::abs(int(int16_t(Le16(wav, wav.size() - 2)))), 300);
        at = next;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Fall.wav", "ClearLine.wav", "OverFlow.wav", "TheBest.wav"}));
}

}  // namespace
}  // namespace nuv
