/*
 * TBitmap owns a bitmap object and a private context with it selected, so its canvas draws
 * straight into the bitmap's pixel buffer, and canvas changes report through Changed. Loading,
 * assigning and resizing replace that buffer inside the same object, so the context never needs a
 * new selection.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/BmpCodec.h"

namespace nuv {

TBitmap::TBitmap() : FHandle(std::make_unique<TBitmapObject>())
{
    FDC.Bitmap = FHandle.get();
    FCanvas.SetHandle(&FDC);
    FCanvas.OnChange = [this] { Changed(); };
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    // The same size returns early, keeping the pixels and raising no Changed; any real resize
    // clears the pixels to opaque black.
    if (width == Width() && height == Height())
        return;
    FHandle->Buffer.Resize(width, height);
    Changed();
}

void TBitmap::SetPalette(std::vector<TColor> entries)
{
    // An empty list drops the palette altogether rather than keeping an empty one.
    if (entries.empty()) {
        FPalette.reset();
        return;
    }
    if (!FPalette)
        FPalette = std::make_unique<TPaletteObject>();
    FPalette->Entries = std::move(entries);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    // A same-size target takes the pixels directly; any other size goes through CopyRect from the
    // bitmap's own canvas.
    if (rect.Width() == Width() && rect.Height() == Height())
        canvas->BlitPixels(rect.Left, rect.Top, FHandle->Buffer, FHandle->Buffer.BoundsRect());
    else
        canvas->CopyRect(rect, &FCanvas, FHandle->Buffer.BoundsRect());
}

void TBitmap::LoadFromStream(TStream& stream)
{
    TBmpImage image = ReadBmp(stream);
    FHandle->Buffer = std::move(image.Pixels);
    FPixelFormat = image.Format;
    SetPalette(std::move(image.Palette));
    Changed();
}

void TBitmap::SaveToStream(TStream& stream)
{
    WriteBmp(stream, FHandle->Buffer, FPixelFormat, FPalette ? FPalette->Entries : std::vector<TColor>{});
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        FHandle->Buffer = bitmap->FHandle->Buffer;
        FPixelFormat = bitmap->FPixelFormat;
        SetPalette(bitmap->FPalette ? bitmap->FPalette->Entries : std::vector<TColor>{});
        Changed();
        return;
    }
    if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        // Any other picture is rendered into the bitmap's pixels.
        auto* g = const_cast<TGraphic*>(graphic);
        // Sized first, so the picture draws 1:1 into a cleared buffer.
        FHandle->Buffer.Resize(g->Width(), g->Height());
        FPixelFormat = pf24bit;
        g->Draw(&FCanvas, {0, 0, g->Width(), g->Height()});
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

}  // namespace nuv
