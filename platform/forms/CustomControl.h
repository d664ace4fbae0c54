#pragma once
// TCustomControl: a windowed control that paints itself.
#include "platform/forms/WinControl.h"

namespace nuv {

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);

    // Outside the paint cycle it draws straight into what can be seen, so a
    // direct Paint shows without waiting for the paint cycle.
    TCanvas* Canvas();
    virtual void Paint() {}

protected:
    void PaintSelf(TCanvas*) override { Paint(); }
};

}  // namespace nuv
