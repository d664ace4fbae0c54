/*
 * Keeps one owned graphic and forwards its changes to OnChange. It copies graphics by making a new
 * one of the same class, and reads and writes the stored form: a class name, a little-endian size
 * and the graphic's file. Every replacement goes through SetGraphic, which hooks the new graphic
 * before firing OnChange, so listeners see it already in place. Reading builds and loads the whole
 * new graphic before SetGraphic, so a read that raises leaves the old one in place.
 */
#include "platform/graphics/Picture.h"

#include <algorithm>

#include "platform/graphics/GraphicClasses.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}

void TPicture::Hook()
{
    // The graphic's own changes reach this picture's listeners through Changed; a null graphic has
    // nothing to hook.
    if (FGraphic)
        FGraphic->OnChange = [this] { Changed(); };
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    Hook();
    Changed();
}

TBitmap* TPicture::Bitmap()
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get()))
        return bitmap;
    // When the picture holds something other than a bitmap, that graphic is drawn into a new
    // bitmap. The bitmap replaces it (the old graphic is destroyed) and fires OnChange; an empty
    // picture gets a default-constructed bitmap.
    auto bitmap = std::make_unique<TBitmap>();
    if (FGraphic)
        bitmap->Assign(FGraphic.get());
    TBitmap* result = bitmap.get();
    SetGraphic(std::move(bitmap));
    return result;
}

void TPicture::Assign(const TPersistent* Source)
{
    const TGraphic* graphic = nullptr;
    if (!Source)
        graphic = nullptr;
    else if (auto* picture = dynamic_cast<const TPicture*>(Source))
        graphic = picture->FGraphic.get();
    else if (!(graphic = dynamic_cast<const TGraphic*>(Source)))
        return TPersistent::Assign(Source);
    if (!graphic) {
        SetGraphic(nullptr);
        return;
    }
    // A new graphic of the source's class name takes the source's contents through its own Assign.
    std::unique_ptr<TGraphic> copy = NewGraphicOfClass(graphic->ClassName());
    copy->Assign(graphic);
    SetGraphic(std::move(copy));
}

namespace {

// The stored form's head: a new graphic of the stored class (null for an
// empty picture) and its file's size, which must fit before end.
std::unique_ptr<TGraphic> ReadHead(TStream& stream, int64_t end, uint32_t& size)
{
    uint8_t nameLength = 0;
    stream.ReadBuffer(&nameLength, 1);
    if (nameLength == 0)
        return nullptr;
    std::string className(nameLength, '\0');
    stream.ReadBuffer(className.data(), nameLength);
    std::unique_ptr<TGraphic> graphic = NewGraphicOfClass(className);
    uint8_t sizeBytes[4];
    stream.ReadBuffer(sizeBytes, 4);
    size = GetLE<uint32_t>(sizeBytes);
    // The size is checked against the bytes left before end before anything is allocated for it,
    // so a bad count raises instead of asking for up to 4 GiB.
    if (size > end - stream.Position())
        throw EInvalidGraphic("Picture data ends early");
    return graphic;
}

// The graphic reads its file from a copy of exactly its own bytes, so it can
// neither run past them nor leave the stream short of them.
void LoadFile(TGraphic& graphic, std::vector<uint8_t> file)
{
    TMemoryStream fileStream(std::move(file));
    graphic.LoadFromStream(fileStream);
}

}  // namespace

void TPicture::ReadData(TStream& stream)
{
    uint32_t size = 0;
    // end is the whole stream's size, so the file must fit in what remains of the stream.
    std::unique_ptr<TGraphic> graphic = ReadHead(stream, stream.Size(), size);
    if (graphic) {
        std::vector<uint8_t> file(size);
        stream.ReadBuffer(file.data(), size);
        LoadFile(*graphic, std::move(file));
    }
    SetGraphic(std::move(graphic));
}

void TPicture::ReadStoredData(const uint8_t* data, size_t size)
{
    // The head is at most a length byte, a 255-byte name and the size.
    constexpr size_t kMaxHead = 1 + 255 + 4;
    // The head stream covers at most kMaxHead bytes, so reading the head stops inside data, while
    // the file size is checked against the full block. Example: for "TBitmap" the head is 1 + 7 +
    // 4 = 12 bytes and the file starts at data + 12.
    TReadOnlyMemoryStream head(data, std::min(size, kMaxHead));
    uint32_t fileSize = 0;
    std::unique_ptr<TGraphic> graphic = ReadHead(head, int64_t(size), fileSize);
    const uint8_t* file = data + head.Position();
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic.get())) {
        jpeg->ReferBytes(file, fileSize);
    } else if (graphic) {
        // Every other class decodes from a read-only stream bounded to exactly its file's bytes.
        TReadOnlyMemoryStream fileStream(file, fileSize);
        graphic->LoadFromStream(fileStream);
    }
    SetGraphic(std::move(graphic));
}

void TPicture::WriteData(TStream& stream) const
{
    if (!FGraphic) {
        uint8_t zero = 0;
        stream.WriteBuffer(&zero, 1);
        return;
    }
    std::string className = FGraphic->ClassName();
    // The file is saved to memory first because its size is written ahead of it.
    TMemoryStream file;
    FGraphic->SaveToStream(file);
    uint8_t nameLength = static_cast<uint8_t>(className.size());
    uint32_t size = static_cast<uint32_t>(file.Size());
    uint8_t sizeBytes[4];
    PutLE(sizeBytes, 0, size);
    stream.WriteBuffer(&nameLength, 1);
    stream.WriteBuffer(className.data(), nameLength);
    stream.WriteBuffer(sizeBytes, 4);
    stream.WriteBuffer(file.Memory(), size);
}

}  // namespace nuv
