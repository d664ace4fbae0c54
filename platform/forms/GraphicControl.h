#pragma once
// TGraphicControl: a control without children that paints on its parent.
#include <memory>

#include "platform/forms/Control.h"
#include "platform/forms/ControlCanvas.h"

namespace nuv {

// A control that paints on its parent's surface.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    // Outside the paint cycle it draws straight into what can be seen.
    TCanvas* Canvas();
    virtual void Paint() {}
    // Called by the paint cycle with the part to paint (window coordinates).
    void PaintClipped(const TRectList& clip);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
    bool FPainting = false;
};


}  // namespace nuv
