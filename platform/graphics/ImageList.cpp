#include "platform/graphics/ImageList.h"

#include <algorithm>

namespace nuv {

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TImageList::SetWidth(int value)
{
    if (value == FWidth)
        return;
    FWidth = std::max(value, 1);
    Clear();
}

void TImageList::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = std::max(value, 1);
    Clear();
}

void TImageList::Clear() { FImages.clear(); }

int TImageList::AddPixels(const TPixelBuffer& image, const std::vector<uint8_t>& transparent)
{
    Entry entry;
    entry.Pixels.Resize(FWidth, FHeight);
    entry.Transparent.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
    for (int y = 0; y < FHeight && y < image.Height; ++y)
        for (int x = 0; x < FWidth && x < image.Width; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x);
            size_t j = static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x);
            entry.Pixels.Pixels[i] = image.Pixels[j];
            entry.Transparent[i] = j < transparent.size() ? transparent[j] : 0;
        }
    entry.Opaque = std::none_of(entry.Transparent.begin(), entry.Transparent.end(), [](uint8_t t) { return t != 0; });
    FImages.push_back(std::move(entry));
    return Count() - 1;
}

int TImageList::Add(const TBitmap* image, const TBitmap* mask)
{
    if (!image || image->Empty())
        return -1;
    int first = Count();
    for (int left = 0; left + FWidth <= image->Width(); left += FWidth) {
        TPixelBuffer piece;
        piece.Resize(FWidth, FHeight);
        std::vector<uint8_t> transparent(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
        for (int y = 0; y < FHeight && y < image->Height(); ++y)
            for (int x = 0; x < FWidth; ++x) {
                piece.Row(y)[x] = image->ScanLine(y)[left + x];
                bool inMask = mask && y < mask->Height() && left + x < mask->Width();
                transparent[static_cast<size_t>(y * FWidth + x)] =
                    inMask && (mask->ScanLine(y)[left + x] & 0xFFFFFFu) != 0;
            }
        AddPixels(piece, transparent);
    }
    return Count() > first ? first : -1;
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool) const
{
    if (!canvas || index < 0 || index >= Count())
        return;
    const Entry& entry = FImages[static_cast<size_t>(index)];
    canvas->BlitPixels(x, y, entry.Pixels, entry.Pixels.BoundsRect(), entry.Opaque ? nullptr : entry.Transparent.data());
    canvas->Changed();
}

void TImageList::GetBitmap(int index, TBitmap* bitmap) const
{
    if (!bitmap || index < 0 || index >= Count())
        return;
    bitmap->Pixels() = FImages[static_cast<size_t>(index)].Pixels;
    bitmap->PixelsChanged();
}

}  // namespace nuv
