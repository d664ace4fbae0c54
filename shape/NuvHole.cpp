#include "shape/NuvHole.h"

#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/system/WindowRgn.h"

namespace nuv {

namespace {

// Holds the canvas lock for a paint, released on every path.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas* canvas) : FCanvas(canvas) { FCanvas->Lock(); }
    ~TCanvasLock() { FCanvas->Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas* FCanvas;
};

int PlatformMode(TCombineModeKind mode)
{
    switch (mode) {
    case cmAnd: return RGN_AND;
    case cmCopy: return RGN_COPY;
    case cmDiff: return RGN_DIFF;
    case cmOr: return RGN_OR;
    case cmXor: return RGN_XOR;
    }
    return RGN_COPY;
}

// Which pixels of a picture belong to a picture shape. Colours compare
// exactly: a system colour is never a pixel's colour.
struct TPixelMatch {
    bool Representable;
    TPixel Rgb;
    bool Invert;

    TPixelMatch(TColor color, bool invert)
        : Representable(color >= 0 && color <= 0xFFFFFF), Rgb(ColorToPixel(color) & 0xFFFFFFu), Invert(invert)
    {
    }
    bool operator()(TPixel p) const { return (Representable && (p & 0xFFFFFFu) == Rgb) != Invert; }
};

// Appends the runs of matching pixels of one picture row as one-line
// rectangles at line y, shifted right by dx and clipped to [left, right).
void AddRuns(const TPixel* row, int width, const TPixelMatch& match, int y, int dx, int left, int right,
             std::vector<TRect>& out)
{
    int x = 0;
    while (x < width) {
        while (x < width && !match(row[x]))
            ++x;
        int start = x;
        while (x < width && match(row[x]))
            ++x;
        if (start == x)
            break;
        int x1 = dx + start, x2 = dx + x;
        if (x1 > right || x2 < left)
            continue;
        out.push_back({std::max(x1, left), y, std::min(x2, right), y + 1});
    }
}

}  // namespace

TNuvHole::TNuvHole(TComponent* AOwner) : TGraphicControl(AOwner) {}

TNuvHole::~TNuvHole() { DeleteObject(FRegion); }

void TNuvHole::SetBounds(int left, int top, int width, int height)
{
    TGraphicControl::SetBounds(left, top, width, height);
    RebuildRegion();
    Invalidate();
}

void TNuvHole::SetHoledControl(TWinControl* value)
{
    if (FHoledControl && FHoledControl != value)
        FHoledControl->RemoveFreeNotification(this);
    FHoledControl = value;
    if (value != Owner())
        FHoleForm = false;
    if (value) {
        value->FreeNotification(this);
        if (auto* form = dynamic_cast<TForm*>(value))
            form->SetAutoScroll(false);
    }
    RebuildRegion();
    Invalidate();
}

void TNuvHole::SetHoleForm(bool value)
{
    FHoleForm = value;
    if (value)
        SetHoledControl(dynamic_cast<TWinControl*>(Owner()));
    else
        Change(FHoleForm, value);
}

void TNuvHole::SetShapeImage(TImage* value)
{
    if (FShapeImage && FShapeImage != value)
        FShapeImage->RemoveFreeNotification(this);
    if (value)
        value->FreeNotification(this);
    Change(FShapeImage, value);
}

// Neither reference is owned; clearing them when their controls go keeps a
// hole that outlives them from reaching freed memory.
void TNuvHole::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FHoledControl)
        FHoledControl = nullptr;
    if (AComponent == FShapeImage)
        FShapeImage = nullptr;
}

void TNuvHole::Loaded()
{
    TGraphicControl::Loaded();
    RebuildRegion();
}

TPoint TNuvHole::ClientOffset() const
{
    auto* form = dynamic_cast<TForm*>(FHoledControl);
    if (!form)
        return {};
    TPoint origin = form->ClientToScreen({0, 0});
    return {origin.X - form->Left(), origin.Y - form->Top()};
}

TRect TNuvHole::ShapeRect() const
{
    TPoint d = ClientOffset();
    int c = FBevelBound == bbExternal ? 2 : 0;
    return {d.X + Left() + c + FHoleXCorrection, d.Y + Top() + c + FHoleYCorrection,
            d.X + Left() + Width() - c + FHoleXCorrection + FHoleWCorrection,
            d.Y + Top() + Height() - c + FHoleYCorrection + FHoleHCorrection};
}

HRGN TNuvHole::BuildShape() const
{
    TRect r = ShapeRect();
    switch (FShape) {
    case skRectangle: return CreateRectRgnIndirect(r);
    case skEllipse: return CreateEllipticRgnIndirect(r);
    case skRoundRect: return CreateRoundRectRgn(r.Left, r.Top, r.Right, r.Bottom, FRoundRectWidth, FRoundRectHeight);
    case skImageShape: return FShapeImage ? RegionFromPicture(r) : nullptr;
    }
    return nullptr;
}

void TNuvHole::RebuildRegion()
{
    // While its owner is read, a hole's properties come one at a time; its
    // region is built once, when they all have (Loaded).
    if (!FHoledControl || IsDestroying() || IsLoading())
        return;
    DeleteObject(FRegion);
    FRegion = BuildShape();
    ApplyRegion();
}

void TNuvHole::ApplyRegion()
{
    if (!FHoledControl)
        return;
    HRGN accumulator = CreateRectRgn(0, 0, Screen->Width(), Screen->Height());
    CombineHoles(accumulator);
    // The window owns the region once it has taken it.
    if (!SetWindowRgn(FHoledControl->Handle(), accumulator, TRUE))
        DeleteObject(accumulator);
}

// cmCopy copies the accumulator onto itself, so such a hole changes nothing.
void TNuvHole::CombineHoles(HRGN accumulator) const
{
    auto combine = [&](const TNuvHole* hole) {
        if (hole->FHoled && hole->FHoledControl == FHoledControl && hole->FRegion)
            CombineRgn(accumulator, accumulator, hole->FRegion, PlatformMode(hole->FHoleCombineMode));
    };
    if (!Owner()) {
        combine(this);
        return;
    }
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
        if (auto* hole = dynamic_cast<const TNuvHole*>(Owner()->Components(i)))
            combine(hole);
}

// Reads the picture's pixel memory row by row and turns runs into one-line
// rectangles, joined in a single region operation.
HRGN TNuvHole::RegionFromPicture(const TRect& r) const
{
    TPicture* picture = FShapeImage ? FShapeImage->Picture() : nullptr;
    if (!picture || picture->Height() <= 0)
        return CreateRectRgn(0, 0, 0, 0);
    // Other kinds of picture are read through a bitmap copy of their look,
    // leaving the image control's own picture as it is.
    TBitmap converted;
    auto* bitmap = dynamic_cast<TBitmap*>(picture->Graphic());
    if (!bitmap) {
        converted.SetSize(picture->Width(), picture->Height());
        converted.Canvas()->Draw(0, 0, picture->Graphic());
        bitmap = &converted;
    }
    std::vector<TRect> runs;
    TPixelMatch match(FShapeColor, FShapeInvert);
    for (int y = 0; y < bitmap->Height(); ++y) {
        int line = r.Top + y + FShapeShiftY;
        if (line < r.Top || line + 1 > r.Bottom)
            continue;  // rows are dropped whole, never cut
        AddRuns(bitmap->ScanLine(y), bitmap->Width(), match, line, r.Left + FShapeShiftX, r.Left, r.Right, runs);
    }
    return CreateRegionFromRects(runs);
}

void TNuvHole::Paint()
{
    TCanvas* canvas = Canvas();
    TCanvasLock lock(canvas);
    if (FShape == skImageShape || (FBevel != bvLowered && FBevel != bvRaised))
        return;
    bool lowered = FBevel == bvLowered;
    canvas->Pen()->SetWidth(1);
    PaintBevel(canvas, 0, lowered ? clBtnShadow : clBtnFace, lowered ? clBtnHighlight : clBlack);
    PaintBevel(canvas, 1, lowered ? clBlack : clBtnHighlight, lowered ? clBtnFace : clBtnShadow);
}

// One pass of the bevel, i pixels in from the hole's edge.
void TNuvHole::PaintBevel(TCanvas* c, int i, TColor topLeft, TColor bottomRight)
{
    int w = Width(), h = Height(), rw = FRoundRectWidth / 2, rh = FRoundRectHeight / 2;
    int RW = FRoundRectWidth, RH = FRoundRectHeight;
    auto line = [c](int x1, int y1, int x2, int y2) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (FShape) {
    case skRectangle:
        c->Pen()->SetColor(topLeft);
        c->MoveTo(w - 1 - i, i);
        c->LineTo(i, i);
        c->LineTo(i, h - 1 - i);
        c->Pen()->SetColor(bottomRight);
        c->MoveTo(w - 1 - i, i);
        c->LineTo(w - 1 - i, h - 1 - i);
        c->LineTo(i, h - 1 - i);
        break;
    case skEllipse:
        c->Pen()->SetColor(topLeft);
        c->Arc(i, i, w - 1 - i, h - 1 - i, w - 1 - i, i, i, h - 1 - i);
        c->Pen()->SetColor(bottomRight);
        c->Arc(i, i, w - 1 - i, h - 1 - i, i, h - 1 - i, w - 1 - i, i);
        break;
    case skRoundRect:
        c->Pen()->SetColor(topLeft);
        line(w - 1 - i - rw, i, i + rw, i);
        line(i, i + rh, i, h - 1 - i - rh);
        c->Arc(i, i, i + RW, i + RH, i + rw, i, i, i + rh);
        c->Arc(w - 1 - i - RW, i, w - 1 - i, i + RH, w - 1 - i, i + rh, w - 1 - rw, i);
        c->Pen()->SetColor(bottomRight);
        line(w - 2 - i, i + rh, w - 2 - i, h - 2 - i - rh);
        line(w - 2 - i - rw, h - 2 - i, i + rw, h - 2 - i);
        c->Arc(w - 1 - i - RW, h - 1 - i - RH, w - 1 - i, h - 1 - i, w - 1 - i - rw, h - 1 - i, w - 1 - i,
               h - 1 - i - rh);
        c->Arc(i, h - 1 - i - RH, i + RW, h - 1 - i, i, h - 1 - i - rh, i + rw, h - 1 - i);
        break;
    case skImageShape: break;
    }
}

}  // namespace nuv
