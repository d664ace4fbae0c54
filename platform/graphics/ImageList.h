#pragma once
// TImageList: a list of same-sized pictures, each with a mask saying which
// pixels are transparent, drawn by index.
#include <algorithm>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Bitmap.h"

namespace nuv {

class TStream;

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size clears the list.
    void SetWidth(int value);
    void SetHeight(int value);
    int Count() const { return static_cast<int>(FImages.size()); }
    // How many slots the list grows by; the stream form stores it.
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int value) { FAllocBy = std::max(value, 1); }

    // Adds every Width-wide image of image (side by side); a mask pixel that
    // is not black is transparent. Returns the index of the first one added.
    int Add(const TBitmap* image, const TBitmap* mask);
    // Adds one image with a transparency byte a pixel (non-zero = transparent).
    int AddPixels(const TPixelBuffer& image, const std::vector<uint8_t>& transparent);
    void Clear();
    // Draws image index at (x, y), leaving out its transparent pixels.
    // The disabled look is not used here: enabled and disabled draw alike.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
    // Copies image index into bitmap (transparent pixels as stored).
    void GetBitmap(int index, TBitmap* bitmap) const;
    const TPixelBuffer& Image(int index) const { return FImages.at(static_cast<size_t>(index)).Pixels; }
    const std::vector<uint8_t>& Mask(int index) const { return FImages.at(static_cast<size_t>(index)).Transparent; }

    // The stream form a window design stores the list in: an "IL" header,
    // a 32-bit colour bitmap file and a 1-bit mask bitmap file with the
    // images four to a row, then 22 zero bytes. A bad stream raises
    // EInvalidGraphic or EReadError and leaves the list as it was.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

private:
    struct Entry {
        TPixelBuffer Pixels;
        std::vector<uint8_t> Transparent;
        bool Opaque = true;
    };
    int FWidth = 16;
    int FHeight = 16;
    int FAllocBy = 4;
    std::vector<Entry> FImages;
};

}  // namespace nuv
