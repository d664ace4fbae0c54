#include "platform/forms/ControlCanvas.h"

#include "platform/forms/Form.h"

namespace nuv {

TControlCanvas::TControlCanvas() { SetHandle(&FDC); }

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

void TControlCanvas::PresentDrawingOf(const TControl& control, const bool& painting)
{
    OnChange = [&control, &painting] {
        if (!painting)
            if (TForm* form = control.ParentForm())
                form->PresentRect(BoundingRect(IntersectRects(control.VisibleArea(), control.WindowRect())));
    };
}

}  // namespace nuv
