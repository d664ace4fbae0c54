#pragma once
// Pictures for skinned-control tests: 8-bit paletted bitmaps (the only kind
// a fade can use) and pixel access to any picture.
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

namespace nuv::testing {

// A paletted picture whose pixel (x, y) is palette[index(x, y)].
inline std::unique_ptr<TPicture> PalettedPicture(int width, int height, const std::vector<TColor>& palette,
                                                 const std::function<int(int, int)>& index)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetPalette(palette);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->ScanLine(y)[x] = ColorToPixel(palette[size_t(index(x, y))]);
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::move(bitmap));
    return picture;
}

inline std::unique_ptr<TPicture> GrayPicture(int width, int height, uint8_t level)
{
    return PalettedPicture(width, height, {RGB(level, level, level)}, [](int, int) { return 0; });
}

// The picture drawn at its natural size, to read its pixels.
inline std::unique_ptr<TBitmap> Rendered(const TPicture& picture)
{
    auto bitmap = std::make_unique<TBitmap>(picture.Width(), picture.Height());
    bitmap->Canvas()->Draw(0, 0, picture.Graphic());
    return bitmap;
}

}  // namespace nuv::testing
