#pragma once
// TNuvGlassCanvas: lays a picture over a background with one alpha value for
// the whole picture, like a pane of tinted glass, and copies a rectangle of
// the result onto any canvas. Image buttons cross-fade through one.
#include <memory>

#include "controls/EXTChannels.h"
#include "platform/classes/Component.h"
#include "platform/graphics/Picture.h"

namespace nuv {

class TNuvGlassCanvas : public TComponent {
public:
    explicit TNuvGlassCanvas(TComponent* AOwner);
    ~TNuvGlassCanvas() override;

    // Stored with the component; no operation reads it.
    TChannel* Mask() const { return FMask.get(); }
    void SetMask(const TChannel* value) { FMask->Assign(value); }
    // The picture as an 8-bit channel; it follows RealPicture, so writing
    // it does nothing.
    TChannel* Picture() const { return FPicture.get(); }
    void SetPicture(const TChannel*) {}
    // The picture to lay over the background: an 8-bit bitmap. Anything
    // else raises EChannelError and leaves Picture empty.
    TPicture* RealPicture() const { return FRealPicture.get(); }
    void SetRealPicture(const TPicture* value);
    // Any picture; its size is the size of the work bitmap.
    TPicture* BackGround() const { return FBackGround.get(); }
    void SetBackGround(const TPicture* value) { FBackGround->Assign(value); }
    // Weight of the picture, clamped to 0 (background only) .. 255.
    int Alpha() const { return FAlpha; }
    void SetAlpha(int value);
    TRGBChannel* WorkChannel() const { return FWorkChannel.get(); }

    // Draws the background with its top-left corner at position into the
    // work bitmap, blends the picture placed at position inside clipRect,
    // and copies destRect of the result to the same rectangle of canvas.
    // An empty background draws nothing.
    void PaintTo(TPoint position, const TRect& destRect, TCanvas* canvas, const TRect& clipRect);

private:
    std::unique_ptr<TRGBChannel> FWorkChannel;
    std::unique_ptr<TChannel> FPicture;
    std::unique_ptr<TChannel> FMask;
    std::unique_ptr<TPicture> FBackGround;
    std::unique_ptr<TPicture> FRealPicture;
    int FAlpha = 125;
};

}  // namespace nuv
