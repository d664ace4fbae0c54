/*
 * Holds a windowed control's children, optional window region and canvas. Hit-testing walks the
 * children topmost first, descending through windowed ones and honouring their regions before
 * graphic ones. PaintTree paints the control, then its graphic children, then recurses into
 * windowed children with a clip narrowed to each child's rectangle and region. The cached region
 * rectangles serve both paths.
 */
#include "platform/forms/WinControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/GraphicControl.h"
#include "platform/rtl/ScopeGuard.h"

namespace nuv {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Each SetParent(nullptr) must take the last child out of FControls, or this loop would not
    // end.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    if (FRegion)
        DeleteObject(FRegion);
}

// The control owns the region handle: the previous one is deleted, while passing the current
// handle again returns early so it is not deleted.
void TWinControl::SetWindowRegion(HRGN region, bool redraw)
{
    if (region == FRegion)
        return;
    if (FRegion)
        DeleteObject(FRegion);
    FRegion = region;
    TRectList rects = region ? GetRgnRects(region) : TRectList{};
    SetRegionRects(region ? &rects : nullptr, redraw);
}

TControl* TWinControl::ControlAtPos(TPoint p)
{
    // Reverse order makes the last-added child topmost; windowed children are tried first, so they
    // win over graphic siblings wherever both overlap.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        auto* w = dynamic_cast<TWinControl*>(*it);
        if (!w || !w->Visible() || !w->BoundsRect().Contains(p))
            continue;
        // The recursion works in the child's own coordinates and returns the deepest control under
        // the point.
        TPoint local{p.X - w->Left(), p.Y - w->Top()};
        if (w->HasRegion() && !RectsContain(w->RegionRects(), local))
            continue;
        return w->ControlAtPos(local);
    }
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (!(*it)->IsWindowed() && (*it)->Visible() && (*it)->BoundsRect().Contains(p))
            return *it;
    return this;
}

void TWinControl::SetRegionRects(const TRectList* rects, bool redraw)
{
    // Invalidating before the change covers the area of the old shape; with redraw it is
    // invalidated again once the new rectangles are in place.
    Invalidate();
    FHasRegion = rects != nullptr;
    FRegionRects = rects ? *rects : TRectList{};
    if (redraw)
        Invalidate();
}

bool TWinControl::CanFocus() const
{
    // False when this control or any ancestor is hidden or disabled.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    if (TForm* form = ParentForm())
        form->SetActiveControl(this);
}

void TWinControl::WMChar(const std::string& ch)
{
    // An empty or multi-byte string calls nothing.
    if (ch.size() != 1)
        return;
    char key = ch[0];
    KeyPress(key);
}

TControlCanvas* TWinControl::ControlCanvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TControlCanvas>(*this);
        FCanvas->PresentDrawingOf(FPainting);
    }
    return FCanvas.get();
}

void TWinControl::PaintWindow(TCanvas* canvas)
{
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
    PaintSelf(canvas);
}

// An empty clip stops the descent, so children wholly outside the clip are not painted.
void TWinControl::PaintTree(const TRectList& clip)
{
    if (clip.empty())
        return;
    TForm* form = ParentForm();
    HBITMAP target = form ? form->BackBuffer() : nullptr;
    TControlCanvas* canvas = ControlCanvas();
    canvas->Prepare(target, WindowOrigin(), clip);
    canvas->Font()->Assign(Font());
    canvas->Pen()->SetColor(clBlack);
    {
        // FPainting is true only for the span of PaintWindow and is put back when the scope ends.
        TTempChange painting(FPainting, true);
        PaintWindow(canvas);
    }
    for (TControl* c : FControls)
        if (!c->IsWindowed() && c->Visible())
            if (TRectList part = IntersectRects(clip, c->WindowRect()); !part.empty())
                static_cast<TGraphicControl*>(c)->PaintClipped(part);
    for (TControl* c : FControls) {
        if (!c->IsWindowed() || !c->Visible())
            continue;
        auto* w = static_cast<TWinControl*>(c);
        TRect wr = w->WindowRect();
        TRectList part = IntersectRects(clip, wr);
        // Region rectangles are in the child's own coordinates: a {0,0,10,10} region on a child at
        // 50,20 clips to {50,20,60,30}.
        if (w->HasRegion() && !part.empty())
            part = IntersectRects(part, OffsetRects(w->RegionRects(), wr.Left, wr.Top));
        w->PaintTree(part);
    }
}

void TWinControl::ParentColorChanged()
{
    TControl::ParentColorChanged();
    for (TControl* c : FControls)
        c->ParentColorChanged();
}

void TWinControl::ParentFontChanged()
{
    TControl::ParentFontChanged();
    for (TControl* c : FControls)
        c->ParentFontChanged();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // The control's own font change reaches each child as a parent-font change.
    for (TControl* c : FControls)
        c->ParentFontChanged();
}

}  // namespace nuv
