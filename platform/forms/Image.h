#pragma once
// TImage: a control that shows its picture at its top-left corner.
#include <memory>

#include "platform/forms/GraphicControl.h"
#include "platform/graphics/Picture.h"

namespace nuv {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() { return FPicture.get(); }
    void SetPicture(const TPicture* value) { FPicture->Assign(value); }
    // Draws on the picture (made a bitmap of the control's size when empty).
    TCanvas* Canvas();
    void Paint() override;
    void ReleaseDecoded() override { FPicture->ReleaseDecoded(); }

private:
    std::unique_ptr<TPicture> FPicture;
};

}  // namespace nuv
