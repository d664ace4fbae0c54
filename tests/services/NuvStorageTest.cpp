/*
 * Tests TNuvStorage, which opens a resource file, creating it if it is missing, and walks a chain
 * of entries to find one by name. On a match it leaves its stream at the entry's data and sets
 * ResSize to the data length. StorageImage writes such files: each entry is a 28-byte header
 * followed by DataSize bytes of 0xAB. The header holds a 32-bit offset of the next header, a
 * name-length byte and 23 zero-padded name bytes. The tests expect ErrorCode 5 for a name not
 * found, 3 for a broken chain and 2 for a file that cannot be opened or created.
 */
#include "services/NuvStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "support/ScratchDir.h"

using namespace nuv;
using nuv::testing::TScratchDir;

namespace {

struct TEntry {
    std::string Name;
    size_t DataSize;
    // NextOffset replaces the computed link, to build broken chains. NameLength replaces the
    // stored length byte.
    std::optional<int32_t> NextOffset = {};  // none: where the data ends
    int NameLength = -1;  // -1: the name's length
};

std::vector<uint8_t> StorageImage(const std::vector<TEntry>& entries)
{
    std::vector<uint8_t> image;
    for (const TEntry& e : entries) {
        size_t start = image.size();
        image.resize(start + 28 + e.DataSize, 0xAB);
        // By default the link is the offset just past this entry's data, which is where the next
        // header begins.
        int32_t next = e.NextOffset.value_or(static_cast<int32_t>(start + 28 + e.DataSize));
        std::memcpy(&image[start], &next, 4);
        image[start + 4] = static_cast<uint8_t>(e.NameLength >= 0 ? e.NameLength : e.Name.size());
        std::memset(&image[start + 5], 0, 23);
        // Names longer than 23 bytes are cut to the width of the field.
        std::memcpy(&image[start + 5], e.Name.data(), std::min<size_t>(e.Name.size(), 23));
    }
    return image;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t size)
{
    image.resize(size);
    return image;
}

struct StorageFixture : ::testing::Test {
    TScratchDir dir;
    std::string path = dir.File("NUVBRK.dat");
    TNuvStorage storage{nullptr};

    void Open(const std::vector<uint8_t>& image)
    {
        nuv::testing::WriteBytes(path, image);
        storage.SetStoragePath(path);
        ASSERT_EQ(storage.ErrorCode, 0);
    }
};

}  // namespace

TEST_F(StorageFixture, FindsEntriesByNameWithoutRegardToAsciiCase)
{
    std::vector<uint8_t> image = StorageImage({{"Fall.wav", 1000}, {"ClearLine.wav", 2000}});
    // The first entry takes 28 + 1000 = 1028 bytes and the second 28 + 2000 more, so the links are
    // 1028 and 3056. The second entry's data starts at 1028 + 28 = 1056.
    ASSERT_EQ(image.size(), 3056u);
    int32_t first = 0, second = 0;
    std::memcpy(&first, &image[0], 4);
    std::memcpy(&second, &image[1028], 4);
    EXPECT_EQ(first, 1028);
    EXPECT_EQ(second, 3056);
    Open(image);

    storage.LocateResource("clearline.wav");
    EXPECT_EQ(storage.ErrorCode, 0);
    EXPECT_EQ(storage.ResSize(), 2000);
    EXPECT_EQ(storage.Stream()->Position(), 1056);

    storage.LocateResource("Fall.wav");  // every lookup starts from the top
    EXPECT_EQ(storage.ErrorCode, 0);
    EXPECT_EQ(storage.ResSize(), 1000);
    EXPECT_EQ(storage.Stream()->Position(), 28);

    storage.LocateResource("TheBest.wav");
    EXPECT_EQ(storage.ErrorCode, 5);
    EXPECT_EQ(storage.ResSize(), 0);
}

TEST_F(StorageFixture, AMissingFileIsCreatedEmptyAndFindsNothing)
{
    storage.SetStoragePath(path);
    ASSERT_EQ(storage.ErrorCode, 0);
    ASSERT_NE(storage.Stream(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(path));
    storage.LocateResource("Fall.wav");
    EXPECT_EQ(storage.ErrorCode, 5);
    EXPECT_EQ(storage.ResSize(), 0);
}

TEST_F(StorageFixture, AFileThatCannotBeOpenedOrCreatedLeavesNoStream)
{
    storage.SetStoragePath(dir.File("no/such/folder/NUVBRK.dat"));
    // The folder does not exist, so neither open nor create works: ErrorCode is 2 and there is no
    // stream.
    EXPECT_EQ(storage.ErrorCode, 2);
    EXPECT_EQ(storage.Stream(), nullptr);
    storage.LocateResource("Fall.wav");  // must not touch a stream
    EXPECT_NE(storage.ErrorCode, 0);
}

TEST_F(StorageFixture, NameMatchingEdges)
{
    const std::string longest = "ABCDEFGHIJKLMNOPQRSTUVW";  // 23 characters
    Open(StorageImage({{"Empty", 0}, {longest, 10}, {"\xC4pfel.wav", 4}, {"Fall.wav", 4}}));
    // The 23-character name fills the field exactly, and one character more cannot match. Only
    // ASCII letters fold, so a byte above 127 must match as it is.
    struct {
        std::string Name;
        int Code;
        int32_t Size;
    } cases[] = {
        {"empty", 0, 0},
        {"abcdefghijklmnopqrstuvw", 0, 10},
        {longest + "X", 5, 0},
        {"\xE4pfel.wav", 5, 0},  // only a to z fold
        {"\xC4PFEL.WAV", 0, 4},
        {"Fall", 5, 0},  // lengths must match too
    };
    for (const auto& c : cases) {
        storage.LocateResource(c.Name);
        EXPECT_EQ(storage.ErrorCode, c.Code) << c.Name;
        EXPECT_EQ(storage.ResSize(), c.Size) << c.Name;
    }
}

TEST_F(StorageFixture, BrokenChainsEndTheSearch)
{
    // A link past the end only ends the search, so the name is not found. Links that point back to
    // the entry itself, into its header, or below zero give error 3. So does a header cut short:
    // it starts at 32 but would need bytes up to 60.
    struct {
        const char* What;
        std::vector<uint8_t> Image;
        int Code;
    } cases[] = {
        {"link past the end", StorageImage({{"A", 4, 5000}}), 5},
        {"link back to itself", StorageImage({{"A", 4, 0}, {"B", 4}}), 3},
        {"link into its own header", StorageImage({{"A", 4, 27}, {"B", 4}}), 3},
        {"negative link", StorageImage({{"A", 4, -7}}), 3},
        {"file ends inside a header", Cut(StorageImage({{"A", 4}, {"B", 4}}), 40), 3},
    };
    for (const auto& c : cases) {
        Open(c.Image);
        storage.LocateResource("B");
        EXPECT_EQ(storage.ErrorCode, c.Code) << c.What;
        EXPECT_EQ(storage.ResSize(), 0) << c.What;
    }
}

TEST_F(StorageFixture, ALinkPastTheEndStillFindsItsOwnEntry)
{
    Open(StorageImage({{"A", 4, 5000}}));
    storage.LocateResource("a");
    EXPECT_EQ(storage.ErrorCode, 0);
    // ResSize is the link minus the header's end: 5000 − 28 = 4972, although the file holds only 4
    // data bytes.
    EXPECT_EQ(storage.ResSize(), 5000 - 28);  // the caller's read of the data then fails
}

TEST_F(StorageFixture, ANameLengthAboveTheFieldReadsOnlyTheField)
{
    // A length byte of 200 is limited to the 23-byte field. The name still matches, and the walk
    // goes on to B.
    Open(StorageImage({{std::string(23, 'N'), 4, {}, 200}, {"B", 4}}));
    storage.LocateResource(std::string(23, 'n'));
    EXPECT_EQ(storage.ErrorCode, 0);
    EXPECT_EQ(storage.Stream()->Position(), 28);
    storage.LocateResource("B");
    EXPECT_EQ(storage.ErrorCode, 0);
}
