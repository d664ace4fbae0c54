/*
 * Checks TPicture's stream form: one byte of class-name length, the name, a 4-byte little-endian
 * byte count, then the graphic's own file; an empty picture is a single zero byte. StreamForm
 * captures WriteData for a given graphic. The tests check this layout for a bitmap and a JPEG and
 * read forms back one after another, checking the class each one makes. They check that
 * ReadStoredData gives what ReadData gives while referring to the caller's JPEG bytes, and that
 * bad input throws and leaves the picture unchanged.
 */
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"
#include "support/ImageMagick.h"

namespace nuv {
namespace {

std::vector<uint8_t> StreamForm(std::unique_ptr<TGraphic> graphic)
{
    TPicture picture;
    picture.SetGraphic(std::move(graphic));
    TMemoryStream stream;
    picture.WriteData(stream);
    return stream.Bytes();
}

std::unique_ptr<TBitmap> SmallBitmap()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Pixels() = testing::TestPattern(9, 5);
    bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}

TEST(PictureStream, LaysOutClassNameLengthAndFile)
{
    for (bool jpeg : {false, true}) {
        std::unique_ptr<TGraphic> graphic = SmallBitmap();
        if (jpeg) {
            auto j = std::make_unique<TJPEGImage>();
            j->Assign(graphic.get());
            graphic = std::move(j);
        }
        // Taken before the move below, which empties graphic.
        std::string name = graphic->ClassName();
        TMemoryStream file;
        graphic->SaveToStream(file);
        std::vector<uint8_t> form = StreamForm(std::move(graphic));

        ASSERT_EQ(form.size(), 1 + name.size() + 4 + file.Bytes().size());
        EXPECT_EQ(form[0], name.size());
        EXPECT_EQ(std::string(form.begin() + 1, form.begin() + 1 + long(name.size())), name);
        size_t at = 1 + name.size();
        // Byte count of the graphic's file, read as four bytes, low byte first.
        EXPECT_EQ(form[at] | (form[at + 1] << 8) | (form[at + 2] << 16) | (form[at + 3] << 24), int(file.Bytes().size()));
        EXPECT_TRUE(std::equal(file.Bytes().begin(), file.Bytes().end(), form.begin() + long(at + 4)));
    }
}

TEST(PictureStream, ReadsBackEachClassAndStopsAtItsEnd)
{
    std::vector<uint8_t> bitmapForm = StreamForm(SmallBitmap());
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(SmallBitmap().get());
    std::vector<uint8_t> jpegForm = StreamForm(std::move(jpeg));
    // Two pictures one after the other, as a design stores them.
    std::vector<uint8_t> both = bitmapForm;
    both.insert(both.end(), jpegForm.begin(), jpegForm.end());
    TMemoryStream stream(both);

    TPicture first, second;
    first.ReadData(stream);
    // Reading stops at the end of the byte count, so the next picture reads on from there.
    EXPECT_EQ(stream.Position(), int64_t(bitmapForm.size()));
    second.ReadData(stream);
    EXPECT_EQ(stream.Position(), int64_t(both.size()));
    // The stored class name decides which graphic class is created.
    ASSERT_NE(dynamic_cast<TBitmap*>(first.Graphic()), nullptr);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(second.Graphic()), nullptr);
    EXPECT_EQ(first.Bitmap()->Pixels().Pixels, testing::TestPattern(9, 5).Pixels);
    EXPECT_EQ(second.Width(), 9);
}

// Read in place, a picture is what the stream reader makes of the same bytes;
// a JPEG's file is referred to, not copied.
TEST(PictureStream, ReadingInPlaceGivesThePictureTheStreamGives)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(SmallBitmap().get());
    // The last form is an empty picture; inPlace starts with a bitmap, so the Empty check shows
    // that reading it clears the picture.
    const std::vector<uint8_t> forms[] = {StreamForm(SmallBitmap()), StreamForm(std::move(jpeg)), {0}};
    for (const auto& form : forms) {
        TPicture streamed, inPlace;
        inPlace.SetGraphic(SmallBitmap());
        TMemoryStream stream(form);
        streamed.ReadData(stream);
        inPlace.ReadStoredData(form.data(), form.size());
        ASSERT_EQ(inPlace.Empty(), streamed.Empty());
        if (streamed.Empty())
            continue;
        TMemoryStream written;
        inPlace.WriteData(written);
        // Writing the picture read in place gives back the exact bytes it was read from.
        EXPECT_EQ(written.Bytes(), form);
        EXPECT_EQ(inPlace.Bitmap()->Pixels().Pixels, streamed.Bitmap()->Pixels().Pixels);
    }

    std::vector<uint8_t> form = forms[1];
    TPicture picture;
    picture.ReadStoredData(form.data(), form.size());
    TJPEGImage copy;
    copy.Assign(picture.Graphic());
    // The copy sees this change, so it shares the caller's buffer; that buffer must outlive the
    // picture and any copy made from it.
    form.back() ^= 0xFF;  // were the bytes copied, the copies would not see this
    TMemoryStream saved;
    copy.SaveToStream(saved);
    EXPECT_EQ(saved.Bytes().back(), form.back());
}

TEST(PictureStream, EmptyPictureIsOneZeroByte)
{
    EXPECT_EQ(StreamForm(nullptr), std::vector<uint8_t>{0});
    TPicture picture;
    picture.SetGraphic(SmallBitmap());
    TMemoryStream stream(std::vector<uint8_t>{0});
    picture.ReadData(stream);
    EXPECT_TRUE(picture.Empty());
}

TEST(PictureStream, BadStreamsRaiseAndLeaveThePicture)
{
    std::vector<uint8_t> good = StreamForm(SmallBitmap());
    auto unknown = good;
    unknown[1] = 'X';
    auto longer = good;
    // The name takes bytes 1 to 7, so the count starts at 8 and the file at 12.
    longer[8] += 1;  // the byte count's low byte: one more than there is
    auto badFile = good;
    badFile[12] = 'X';  // the bitmap file's signature
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(SmallBitmap().get());
    auto badJpeg = StreamForm(std::move(jpeg));
    badJpeg[16] = 'X';  // the JPEG file's start marker
    // The cases also cover a name cut short and a stream cut inside the byte count.
    const std::vector<uint8_t> cases[] = {{}, {7, 'T', 'B', 'i'}, unknown, longer, badFile, badJpeg,
        std::vector<uint8_t>(good.begin(), good.begin() + 10)};
    TPicture picture;
    picture.SetGraphic(SmallBitmap());
    for (const auto& bytes : cases) {
        TMemoryStream stream(bytes);
        EXPECT_THROW(picture.ReadData(stream), Exception);
        // Each failed read, from a stream or in place, must keep the 9-pixel-wide bitmap set
        // before the loop.
        EXPECT_EQ(picture.Width(), 9);
        EXPECT_THROW(picture.ReadStoredData(bytes.data(), bytes.size()), Exception);
        EXPECT_EQ(picture.Width(), 9);
    }
}

}  // namespace
}  // namespace nuv
