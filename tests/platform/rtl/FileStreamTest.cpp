/*
 * Tests for TFileStream: creating, reopening, seeking and short reads, which create and share
 * modes refuse an open, and which exception each failure raises. Each test uses its own
 * TScratchDir for its file names.
 */
#include "platform/rtl/FileStream.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "support/ScratchDir.h"

using namespace nuv;
using nuv::testing::TScratchDir;

TEST(FileStream, CreatesANewFileAndReadsItBack)
{
    TScratchDir dir;
    std::string name = dir.File("new.bin");
    {
        // The inner block closes this exclusive stream before the file is opened again below.
        TFileStream out(name, fmCreate | fmShareExclusive);
        out.WriteBuffer("abcdef", 6);
        EXPECT_EQ(out.Size(), 6);
    }
    TFileStream in(name, fmOpenReadWrite | fmShareDenyNone);
    char buffer[8] = {};
    EXPECT_EQ(in.Seek(2, soBeginning), 2);
    // From position 2 of the six bytes only four remain, so Read returns 4. ReadBuffer below asks
    // for 7 of the 6 bytes and throws instead.
    EXPECT_EQ(in.Read(buffer, 8), 4);  // a plain read stops at the end
    EXPECT_STREQ(buffer, "cdef");
    in.SetPosition(0);
    EXPECT_THROW(in.ReadBuffer(buffer, 7), EReadError);
}

TEST(FileStream, OpeningAMissingFileRaisesTheCannotOpenError)
{
    TScratchDir dir;
    EXPECT_THROW(TFileStream(dir.File("missing"), fmOpenReadWrite | fmShareDenyNone), EFOpenError);
}

TEST(FileStream, CreateNeverReplacesAnExistingFile)
{
    TScratchDir dir;
    std::string name = dir.File("keep.bin");
    nuv::testing::WriteBytes(name, {1, 2, 3});
    // fmCreate on an existing file throws rather than truncating it, and the next line checks that
    // the three bytes are still there.
    EXPECT_THROW(TFileStream(name, fmCreate | fmShareExclusive), EFCreateError);
    EXPECT_EQ(nuv::testing::ReadBytes(name), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(FileStream, AnExclusiveFileRefusesASharedOpenUntilClosed)
{
    TScratchDir dir;
    std::string name = dir.File("locked.bin");
    // Held by unique_ptr so that reset can close the exclusive owner partway through the test.
    auto owner = std::make_unique<TFileStream>(name, fmCreate | fmShareExclusive);
    EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    owner.reset();
    TFileStream first(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_NO_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone));  // shared twice is fine
}

TEST(FileStream, ANameNoFileCanHaveIsAnOrdinaryStreamError)
{
    try {
        // The std::string length keeps the embedded NUL. EFOpenError is caught first so that it
        // fails the test even where it is also an EStreamError.
        TFileStream(std::string("a\0b", 3), fmOpenRead);
        FAIL() << "no error raised";
    } catch (const EFOpenError&) {
        FAIL() << "must not read as a missing file";
    } catch (const EStreamError&) {
    }
}
