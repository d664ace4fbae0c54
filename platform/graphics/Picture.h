#pragma once
// TPicture: holds one graphic of any class. It is empty while its width is
// 0. Asking for Bitmap turns whatever it holds into a bitmap to draw on.
#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"

namespace nuv {

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes ownership of graphic (null empties the picture).
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    bool Empty() const { return Width() == 0; }
    // See TGraphic::ReleaseDecoded.
    void ReleaseDecoded()
    {
        if (FGraphic)
            FGraphic->ReleaseDecoded();
    }

    // Copies another picture's graphic, or a graphic (null empties).
    void Assign(const TPersistent* Source) override;

    // The form a window design stores a picture in: a byte with the length
    // of the class name, the class name ("TBitmap", "TJPEGImage"), a 4-byte
    // little-endian byte count and the picture's file. An empty picture is a
    // single zero byte. A bad stream raises EInvalidGraphic or EReadError and
    // leaves the picture as it was; bad JPEG data past sound headers raises
    // EInvalidGraphic when the picture is first drawn (see TJPEGImage).
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;
    // Reads the stored form from memory that stays, unchanged, as long as
    // the program runs (pictures bound into it): a JPEG refers to its file
    // there instead of keeping a copy. Raises as ReadData does.
    void ReadStoredData(const uint8_t* data, size_t size);

    std::function<void()> OnChange;

private:
    void Changed();
    void Hook();

    std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace nuv
