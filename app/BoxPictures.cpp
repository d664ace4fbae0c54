/*
 * Draws the game's pictures in code: ten bevelled 16 x 16 boxes added to an image list, and a
 * gridded background bitmap handed to a picture.
 */
#include "app/BoxPictures.h"

#include <algorithm>
#include <memory>

namespace nuv {
namespace {
TPixel Shade(TColor c, int delta)
{
    // Each channel moves by delta and is clamped to 0..255, e.g. 240 + 70 stops at 255 and clBlack
    // - 90 stays 0.
    auto ch = [&](int v) { return static_cast<uint8_t>(std::clamp(v + delta, 0, 255)); };
    return ColorToPixel(RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c))));
}
}  // namespace

void MakeBoxPictures(TImageList* list)
{
    static const TColor colours[10] = {clBlack,         RGB(220, 60, 60),  RGB(240, 150, 40), RGB(230, 210, 50),
                                       RGB(80, 190, 70), RGB(60, 180, 200), RGB(70, 110, 220), RGB(160, 80, 210),
                                       RGB(220, 90, 170), RGB(170, 170, 170)};
    list->SetWidth(16);
    list->SetHeight(16);
    for (TColor c : colours) {
        TPixelBuffer box;
        box.Resize(16, 16, ColorToPixel(c));
        // A bevel: light top-left, dark bottom-right, a one-pixel dark rim.
        for (int i = 0; i < 16; ++i) {
            // The outer rim goes first. The next loop overwrites rows and columns 1 and 14, so the
            // order of the two loops matters.
            box.Row(0)[i] = box.Row(i)[0] = Shade(c, -90);
            box.Row(15)[i] = box.Row(i)[15] = Shade(c, -90);
        }
        for (int i = 1; i < 15; ++i) {
            box.Row(1)[i] = box.Row(i)[1] = Shade(c, 70);
            box.Row(14)[i] = box.Row(i)[14] = Shade(c, -50);
        }
        // The mask is 256 zero bytes, one per pixel of the 16 x 16 box.
        list->AddPixels(box, std::vector<uint8_t>(256, 0));
    }
}

void MakeBoardPicture(TPicture* picture, int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->SetPixelFormat(pf24bit);
    TPixelBuffer& px = bitmap->Pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px.Row(y)[x] = (x % 16 == 0 || y % 16 == 0) ? 0xFF22283Au : 0xFF14182Au;
    picture->SetGraphic(std::move(bitmap));
}

}  // namespace nuv
