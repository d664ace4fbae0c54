/*
 * Shows a picture on a windowless control. Any change to the picture repaints the control. Drawing
 * through Canvas goes into the picture itself, which is made a 24-bit bitmap of the control's size
 * when empty.
 */
#include "platform/forms/Image.h"

namespace nuv {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this] { Invalidate(); };
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas()
{
    if (FPicture->Empty()) {
        TBitmap* bitmap = FPicture->Bitmap();
        bitmap->SetSize(Width(), Height());
        bitmap->SetPixelFormat(pf24bit);
    }
    return FPicture->Bitmap()->Canvas();
}

void TImage::Paint()
{
    if (!FPicture->Empty())
        TGraphicControl::Canvas()->Draw(0, 0, FPicture->Graphic());
}

}  // namespace nuv
