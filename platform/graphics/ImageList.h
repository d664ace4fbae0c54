#pragma once
// TImageList: a list of same-sized pictures, each with a mask saying which
// pixels are transparent, drawn by index.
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

private:
    struct Entry {
        TPixelBuffer Pixels;
        std::vector<uint8_t> Transparent;
        bool Opaque = true;
    };
    int FWidth = 16;
    int FHeight = 16;
    std::vector<Entry> FImages;
};

}  // namespace nuv
