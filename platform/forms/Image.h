#pragma once
// TImage: a control that shows a picture. Its canvas draws on the picture's
// bitmap, which is made the control's size when the picture is empty.
#include <memory>

#include "platform/forms/Control.h"
#include "platform/graphics/Picture.h"

namespace nuv {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() { return FPicture.get(); }
    void SetPicture(const TPicture* value) { FPicture->Assign(value); }
    TCanvas* Canvas();

private:
    std::unique_ptr<TPicture> FPicture;
};

}  // namespace nuv
