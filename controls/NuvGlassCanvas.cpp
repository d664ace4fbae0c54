/*
 * Lays a picture over a background at one alpha for the whole picture. SetRealPicture copies the
 * picture and reloads it, through a memory stream, into the 8-bit channel FPicture. PaintTo draws
 * the background into the work RGB channel, blends FPicture over it at FAlpha, and copies a
 * rectangle to the target canvas.
 */
#include "controls/NuvGlassCanvas.h"

#include <algorithm>

#include "platform/rtl/Stream.h"

namespace nuv {

TNuvGlassCanvas::TNuvGlassCanvas(TComponent* AOwner)
    : TComponent(AOwner),
      FWorkChannel(std::make_unique<TRGBChannel>()),
      FPicture(std::make_unique<TChannel>(false)),
      FMask(std::make_unique<TChannel>(true)),
      FBackGround(std::make_unique<TPicture>()),
      FRealPicture(std::make_unique<TPicture>())
{
}

TNuvGlassCanvas::~TNuvGlassCanvas() = default;

void TNuvGlassCanvas::SetRealPicture(const TPicture* value)
{
    FRealPicture->Assign(value);
    TGraphic* graphic = FRealPicture->Graphic();
    if (!graphic || graphic->Empty()) {
        // Nothing to convert: the glass shows its background alone.
        FPicture->Assign(nullptr);
        return;
    }
    TMemoryStream stream;
    graphic->SaveToStream(stream);
    // Rewinds so the loader reads the bitmap from its first byte, not from the end just written.
    stream.SetPosition(0);
    FPicture->LoadFromBitmapStream(stream);
}

// Clamping keeps the uint8_t cast in PaintTo from wrapping: 300 becomes 255, not 44.
void TNuvGlassCanvas::SetAlpha(int value) { FAlpha = std::clamp(value, 0, 255); }

void TNuvGlassCanvas::PaintTo(TPoint position, const TRect& destRect, TCanvas* canvas, const TRect& clipRect)
{
    if (FBackGround->Empty())
        return;
    // The work bitmap is resized on every paint, so it always matches the current background.
    FWorkChannel->SetSize({FBackGround->Width(), FBackGround->Height()});
    FWorkChannel->SetAllocated(true);
    TCanvas* work = FWorkChannel->Canvas();
    work->Draw(position.X, position.Y, FBackGround->Graphic());
    FWorkChannel->BlendChannel(clipRect, position, FPicture.get(), uint8_t(FAlpha));
    if (canvas)
        canvas->CopyRect(destRect, work, destRect);
}

}  // namespace nuv
