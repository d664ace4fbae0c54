/*
 * Gives a windowless control one canvas. PaintClipped aims it at the parent form's back buffer,
 * offset to the control and clipped, then runs Paint with FPainting set. Canvas checks that flag
 * so it does not undo this setup.
 */
#include "platform/forms/GraphicControl.h"

#include "platform/forms/Form.h"
#include "platform/rtl/ScopeGuard.h"

namespace nuv {

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(*this))
{
    FCanvas->PresentDrawingOf(FPainting);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas()
{
    // Outside the paint cycle the canvas is set up to draw on the control directly; inside it, the
    // back-buffer setup from PaintClipped must stay.
    if (!FPainting)
        FCanvas->PrepareDirect(*this);
    return FCanvas.get();
}

void TGraphicControl::PaintClipped(const TRectList& clip)
{
    TForm* form = ParentForm();
    FCanvas->Prepare(form ? form->BackBuffer() : nullptr, WindowOrigin(), clip);
    FCanvas->Font()->Assign(Font());
    TTempChange painting(FPainting, true);
    Paint();
}

}  // namespace nuv
