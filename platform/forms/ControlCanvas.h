#pragma once
// TControlCanvas: a canvas on a form's back buffer, at a control's origin and
// clipped to what of the control may be drawn.
#include "platform/forms/ClipRects.h"
#include "platform/graphics/Canvas.h"

namespace nuv {

class TControl;

class TControlCanvas : public TCanvas {
public:
    // A canvas for control's drawing (a form's canvas for its frame).
    explicit TControlCanvas(const TControl& control);
    // Targets bitmap (may be null) at origin, clipped to clip (window coordinates).
    void Prepare(HBITMAP bitmap, TPoint origin, const TRectList& clip);
    // Outside the paint cycle: targets what of control can be seen now,
    // with the control's font.
    void PrepareDirect(TControl& control);
    // Drawing done while painting is false shows at the next flush.
    void PresentDrawingOf(const bool& painting);

protected:
    // Text on a window keeps the fonts loaded while the window shows.
    void TextDrawn() override;

private:
    const TControl& FControl;
    TDeviceContext FDC;
};

}  // namespace nuv
