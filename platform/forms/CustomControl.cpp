/*
 * Hands out the control's canvas, re-aimed at what of the control is visible whenever it is asked
 * for outside painting.
 */
#include "platform/forms/CustomControl.h"

namespace nuv {

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::Canvas()
{
    TControlCanvas* canvas = ControlCanvas();
    if (!Painting())
        canvas->PrepareDirect(*this);
    return canvas;
}

}  // namespace nuv
