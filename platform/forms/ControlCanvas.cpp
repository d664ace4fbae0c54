/*
 * Aims a canvas at a form's back buffer through its own device context, at a control's window
 * origin and clipped to a rectangle list. PrepareDirect reads these from the control as it is now.
 * PresentDrawingOf makes any drawing done outside painting queue the control's visible area for
 * the form's next Flush.
 */
#include "platform/forms/ControlCanvas.h"

#include "platform/forms/Form.h"

namespace nuv {

TControlCanvas::TControlCanvas(const TControl& control) : FControl(control) { SetHandle(&FDC); }

void TControlCanvas::Prepare(HBITMAP bitmap, TPoint origin, const TRectList& clip)
{
    FDC.Bitmap = bitmap;
    FDC.Origin = origin;
    FDC.Clip = clip;
    // An empty clip would mean the whole bitmap: nothing visible means no target.
    if (clip.empty())
        FDC.Bitmap = nullptr;
}

void TControlCanvas::PrepareDirect(TControl& control)
{
    TForm* form = control.ParentForm();
    Prepare(form && control.Showing() ? form->BackBuffer() : nullptr, control.WindowOrigin(), control.VisibleArea());
    Font()->Assign(control.Font());
}

void TControlCanvas::PresentDrawingOf(const bool& painting)
{
    // The lambda keeps references, so the painting flag must outlive this canvas.
    OnChange = [&control = FControl, &painting] {
        if (!painting)
            if (TForm* form = control.ParentForm())
                form->PresentRect(BoundingRect(IntersectRects(control.VisibleArea(), control.WindowRect())));
    };
}

void TControlCanvas::TextDrawn()
{
    if (TForm* form = FControl.ParentForm())
        form->TextShown();
}

}  // namespace nuv
