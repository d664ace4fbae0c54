/*
 * Runs a top-level window from a back buffer the window's size, a native window from the
 * application's backend, and two rectangle lists in window coordinates. InvalidateRect gathers
 * damage, and Update repaints it: the frame, then the control tree clipped to the client area and
 * region. Update then moves the damage to the present list, which PresentRect also fills for
 * drawing outside painting, and Flush sends that list to the backend. Mouse input on the frame
 * moves, resizes or closes the form. Hiding any form but the main one drops its native window,
 * buffer and decoded pictures, and Show rebuilds them, painting the first frame before the window
 * appears.
 */
#include "platform/forms/Form.h"

#include <algorithm>

#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"
#include "platform/forms/Mouse.h"
#include "platform/graphics/FontCache.h"
#include "platform/rtl/Heap.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {
// A sizeable frame: a 4-pixel border and a 19-pixel caption bar.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr TColor kCaptionActive = 0x6B2408;  // deep blue, 0x00BBGGRR

// Null when there is no Application.
TBackend* Backend() { return Application ? Application->Backend() : nullptr; }

// Adds r to a damage list, merging it with rectangles it overlaps.
void AddRect(TRectList& list, TRect r)
{
    // Empty rectangles add nothing.
    if (r.IsEmpty())
        return;
    // A merge grows r, which may then touch rectangles it missed, so the scan restarts until a
    // pass merges nothing: adding {5,0,15,10} to {0,0,10,10} and {14,0,20,10} ends as one
    // {0,0,20,10}.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (!it->Intersect(r).IsEmpty() || it->Contains({r.Left, r.Top})) {
                r = r.Union(*it);
                // Erasing invalidates the iterator, hence the break.
                list.erase(it);
                merged = true;
                break;
            }
    }
    list.push_back(r);
}

// Walks the control and, through TWinControl children, each control below it.
void ReleaseDecodedTree(TControl* control)
{
    control->ReleaseDecoded();
    if (auto* parent = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            ReleaseDecodedTree(parent->Controls(i));
}
}  // namespace

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Called as TControl's so the override, which builds the window and buffer, doesn't run while
    // constructing.
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetTabStop(false);
}

TForm::~TForm()
{
    // Controls go while the form can still be told about them.
    DestroyComponents();
    if (Mouse)
        Mouse->ControlDestroying(this);
    if (Application)
        Application->FormDestroying(this);
    LetFontsGo();
    DestroyNativeWindow();
}

void TForm::SetCaption(const std::string& value)
{
    FCaption = value;
    if (FWindow)
        Backend()->SetTitle(FWindow, value);
    // Only the band down to the client area's top is repainted.
    if (FBorderStyle != bsNone)
        InvalidateRect({0, 0, Width(), ClientOffset().Y});
}

TPoint TForm::ClientOffset() const
{
    return FBorderStyle == bsNone ? TPoint{} : TPoint{kBorder, kBorder + kCaption};
}

TRect TForm::ClientRect() const
{
    TPoint o = ClientOffset();
    // The frame takes X on the left, right and bottom and Y on top: 320x240 with the sizeable
    // frame gives a 312x213 client area.
    return {0, 0, std::max(Width() - 2 * o.X, 0), std::max(Height() - o.Y - o.X, 0)};
}

void TForm::SetClientWidth(int value) { SetWidth(value + 2 * ClientOffset().X); }

void TForm::SetClientHeight(int value) { SetHeight(value + ClientOffset().Y + ClientOffset().X); }

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    // The client size is read before the style changes and set back after, so the window grows or
    // shrinks by the frame while the client area keeps its size.
    int cw = ClientWidth();
    int ch = ClientHeight();
    FBorderStyle = value;
    SetClientWidth(cw);
    SetClientHeight(ch);
}

void TForm::SetIcon(const TPixelBuffer& icon)
{
    FIcon = icon;
    if (FWindow)
        Backend()->SetIcon(FWindow, icon);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    bool resized = width != Width() || height != Height();
    bool moved = left != Left() || top != Top();
    FLeft = left;
    FTop = top;
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    // Pending damage is dropped in favour of the whole window.
    if (resized) {
        if (FBuffer) {
            FBuffer->Buffer.Resize(FWidth, FHeight);
            FDamage.clear();
        }
        InvalidateRect({0, 0, FWidth, FHeight});
    }
    // The native window is only told of real changes.
    if (FWindow && (resized || moved))
        Backend()->SetBounds(FWindow, BoundsRect());
    if (moved)
        WMMove();
}

void TForm::CreateBackBuffer()
{
    // Without a backend no buffer is made, and Update then does nothing.
    if (FBuffer || !Backend())
        return;
    FBuffer = std::make_unique<TBitmapObject>();
    FBuffer->Buffer.Resize(Width(), Height());
    FBuffer->Buffer.KeepsTextRuns = Backend()->RedrawsText();
    InvalidateRect({0, 0, Width(), Height()});
}

void TForm::CreateNativeWindow()
{
    if (FWindow || !Backend())
        return;
    CreateBackBuffer();
    FWindow = Backend()->CreateWindow(BoundsRect(), FCaption);
    if (!FIcon.Pixels.empty())
        Backend()->SetIcon(FWindow, FIcon);
    NativeWindowCreated();
    // Application is used unchecked here: a non-null Backend() implies it exists.
    Application->FormWindowCreated(this);
    ApplyOutline();
}

void TForm::DestroyNativeWindow()
{
    if (FWindow) {
        if (Application)
            Application->FormWindowDestroying(this);
        if (Backend())
            Backend()->DestroyWindow(FWindow);
        FWindow = 0;
    }
    // The back buffer goes with the window, even when no window was made.
    FBuffer.reset();
}

void TForm::SetRegionRects(const TRectList* rects, bool redraw)
{
    TWinControl::SetRegionRects(rects, redraw);
    ApplyOutline();
}

void TForm::ApplyOutline()
{
    if (!FWindow)
        return;
    // A region that covers the whole window is no outline at all.
    TRectList outline = HasRegion() ? IntersectRects(RegionRects(), {0, 0, Width(), Height()}) : TRectList{};
    // A region that clips to exactly the window is sent as an empty outline.
    if (outline.size() == 1 && outline[0] == TRect{0, 0, Width(), Height()})
        outline.clear();
    else if (HasRegion() && outline.empty())
        outline.push_back({0, 0, 0, 0});
    Backend()->SetOutline(FWindow, outline);
}

void TForm::SetVisible(bool value)
{
    // Showing a form already shown brings it to the front instead.
    if (value == Visible()) {
        if (value && FWindow)
            Backend()->Raise(FWindow);
        return;
    }
    if (!value) {
        DoHide();
        TControl::SetVisible(false);
        LetFontsGo();
        if (Mouse)
            Mouse->FormHidden(this);
        if (FWindow)
            Backend()->SetVisible(FWindow, false);
        // A window shown now and then (a dialog, a hint) gives its native
        // window, back buffer and decoded pictures back; its next Show makes
        // and paints them anew.
        if (Application && Application->MainForm() != this) {
            DestroyNativeWindow();
            ReleaseDecodedTree(this);
            if (FPicturesIdle)
                FPicturesIdle->SetEnabled(false);
        }
        return;
    }
    // The back buffer comes first: the first frame is painted before the
    // native window is asked for.
    CreateBackBuffer();
    // Centring uses the size as it stands, so the size must be set before showing.
    if (FPosition == poScreenCenter && Backend()) {
        TPoint screen = Backend()->ScreenSize();
        SetBounds((screen.X - Width()) / 2, (screen.Y - Height()) / 2, Width(), Height());
    }
    TControl::SetVisible(true);
    DoShow();
    if (!FActiveControl)
        FocusFirst();
    // The first frame is complete before the window appears.
    Update();
    CreateNativeWindow();
    if (FWindow) {
        Backend()->SetVisible(FWindow, true);
        if (FActivateOnShow)
            Backend()->Focus(FWindow);
        Expose();
    }
}

void TForm::TextShown()
{
    // The flag makes AddFontUser happen once per showing, matched by one RemoveFontUser in
    // LetFontsGo.
    if (FShowsText)
        return;
    FShowsText = true;
    AddFontUser();
}

void TForm::LetFontsGo()
{
    if (!FShowsText)
        return;
    FShowsText = false;
    RemoveFontUser();
}

void TForm::FocusFirst()
{
    // The first control that takes Tab, in creation order, depth first.
    std::vector<TWinControl*> stack{this};
    while (!stack.empty()) {
        TWinControl* w = stack.back();
        stack.pop_back();
        if (w != this && w->TabStop() && w->CanFocus()) {
            SetActiveControl(w);
            return;
        }
        // Children are pushed in reverse so the first is popped first; the form itself never takes
        // the focus.
        for (int i = w->ControlCount() - 1; i >= 0; --i)
            if (auto* child = dynamic_cast<TWinControl*>(w->Controls(i)))
                stack.push_back(child);
    }
}

void TForm::SetActiveControl(TWinControl* value)
{
    // Controls on another form are refused, and the current one doesn't get FocusChanged again.
    if (value == FActiveControl || (value && value->ParentForm() != this))
        return;
    TWinControl* old = FActiveControl;
    FActiveControl = value;
    // The old control hears it lost the focus before the new one hears it gained it.
    if (old)
        old->FocusChanged(false);
    if (value)
        value->FocusChanged(true);
}

void TForm::ControlDestroying(TControl* control)
{
    // The focus is cleared when the destroyed control is the active one or any of its parents.
    for (TControl* c = FActiveControl; c; c = c->Parent())
        if (c == control) {
            FActiveControl = nullptr;
            break;
        }
    if (Mouse)
        Mouse->ControlDestroying(control);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    // canClose starts true; a handler vetoes by setting it false.
    FOnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    if (FModal)
        FModalResult = mrCancel;
    else if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TModalResult TForm::ShowModal()
{
    // A visible or already modal form can't enter the nested loop.
    if (FModal || Visible())
        throw EInvalidOperation("Cannot make a visible window modal");
    // Kept above the window it interrupts: the modal one below, else the main form.
    TForm* owner = Application->ModalForm() ? Application->ModalForm() : Application->MainForm();
    FModal = true;
    FModalResult = mrNone;
    Application->BeginModal(this);
    {
        // Runs as the block is left: ends the modal state and hides the form.
        TScopeExit finish([this, owner] {
            Application->EndModal(this);
            FModal = false;
            Hide();
            // The keyboard goes back to the window the modal one interrupted.
            if (owner && owner != this && owner->FWindow && owner->Visible()) {
                Backend()->Raise(owner->FWindow);
                Backend()->Focus(owner->FWindow);
            }
        });
        Show();
        // The owner link is set after Show, since the native window only exists once shown.
        if (FWindow && owner && owner != this && owner->FWindow)
            Backend()->SetModalOwner(FWindow, owner->FWindow);
        // Messages are pumped until something sets ModalResult (Close sets mrCancel) or the
        // application terminates, in which case the result may still be mrNone.
        while (FModalResult == mrNone && !Application->Terminated())
            Application->HandleMessage();
    }
    return FModalResult;
}

void TForm::InvalidateRect(const TRect& rect)
{
    // A hidden form with no buffer keeps no damage; one that still has its buffer does.
    if (!Visible() && !FBuffer)
        return;
    // Damage is cut to the window first; a rectangle wholly outside becomes empty and AddRect
    // drops it.
    AddRect(FDamage, rect.Intersect({0, 0, Width(), Height()}));
}

void TForm::PresentRect(const TRect& rect) { AddRect(FPresent, rect.Intersect({0, 0, Width(), Height()})); }

void TForm::Update()
{
    if (!FBuffer)
        return;
    // Painting can add damage, so the list is swapped out each pass and anything new is painted by
    // the next pass before Update returns.
    while (!FDamage.empty()) {
        TRectList damage;
        damage.swap(FDamage);
        for (const TRect& d : damage) {
            // The frame is repainted only for damage whose top-left corner lies outside the client
            // area.
            if (FBorderStyle != bsNone && !TRect{ClientOffset().X, ClientOffset().Y, ClientOffset().X + ClientWidth(),
                                                 ClientOffset().Y + ClientHeight()}
                                                .Contains({d.Left, d.Top}))
                PaintFrameRect(d);
            TRect client = ClientRect().Offset(ClientOffset().X, ClientOffset().Y);
            // Controls paint only inside the client area, and inside the region when there is one.
            TRectList clip = IntersectRects(TRectList{d}, client);
            if (HasRegion())
                clip = IntersectRects(clip, RegionRects());
            PaintTree(clip);
            // The whole damage rectangle, frame part included, is queued for presenting.
            AddRect(FPresent, d);
        }
        PicturesUsed();
    }
}

// Pictures kept as files (the skins' JPEG looks) are decoded when drawn; a
// window that has not painted for kPicturesIdleMs lets the pixels go, and
// the heap its pages. A window busy painting keeps them: repainting does
// not decode again.
void TForm::PicturesUsed()
{
    // The timer is made on first use and belongs to the form, so it goes with the form.
    if (!FPicturesIdle) {
        FPicturesIdle = std::make_unique<TTimer>(nullptr);
        FPicturesIdle->SetInterval(kPicturesIdleMs);
        FPicturesIdle->SetOnTimer([this](TObject*) {
            FPicturesIdle->SetEnabled(false);
            ReleaseDecodedTree(this);
            GiveBackFreeHeap();
        });
    }
    // Disabling then enabling restarts the countdown, so pictures go only after kPicturesIdleMs
    // without painting.
    FPicturesIdle->SetEnabled(false);
    FPicturesIdle->SetEnabled(true);
}

void TForm::Flush()
{
    Update();
    // A hidden or windowless form drops what was queued.
    if (FWindow && Visible() && !FPresent.empty())
        Backend()->Present(FWindow, FBuffer->Buffer, FPresent);
    FPresent.clear();
}

void TForm::Expose()
{
    PresentRect({0, 0, Width(), Height()});
    Flush();
}

void TForm::PaintWindow(TCanvas* canvas)
{
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
    Paint();
}

void TForm::PaintFrameRect(const TRect& rect)
{
    // The frame canvas is made on first use and reused.
    if (!FFrameCanvas)
        FFrameCanvas = std::make_unique<TControlCanvas>(*this);
    TRectList clip{rect};
    if (HasRegion())
        clip = IntersectRects(clip, RegionRects());
    // The frame draws in window coordinates, clipped to the damage and the region; an empty clip
    // leaves the canvas with no target.
    FFrameCanvas->Prepare(FBuffer.get(), {0, 0}, clip);
    PaintFrame(FFrameCanvas.get());
}

// The close box is 16x14 pixels, two in from the right border: width 320 gives {298,6,314,20}.
TRect TForm::CloseBoxRect() const { return {Width() - kBorder - 18, kBorder + 2, Width() - kBorder - 2, kBorder + 16}; }

void TForm::PaintFrame(TCanvas* c)
{
    const int w = Width();
    const int h = Height();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, w, h});
    // Raised outer edge: light top-left, dark bottom-right.
    c->Brush()->SetColor(clBtnHighlight);
    c->FillRect({1, 1, w - 1, 2});
    c->FillRect({1, 1, 2, h - 1});
    c->Brush()->SetColor(clBtnShadow);
    c->FillRect({1, h - 2, w - 1, h - 1});
    c->FillRect({w - 2, 1, w - 1, h - 1});
    c->Brush()->SetColor(0x404040);
    c->FillRect({0, h - 1, w, h});
    c->FillRect({w - 1, 0, w, h});
    // Caption bar with the title and the close box.
    c->Brush()->SetColor(kCaptionActive);
    // The bar stops one pixel above the client area's top.
    c->FillRect({kBorder, kBorder, w - kBorder, kBorder + kCaption - 1});
    // A caption cut away by the window's outline is not drawn: that spares
    // a shaped window loading any font at all.
    TRect title{kBorder + 4, kBorder, CloseBoxRect().Left - 2, kBorder + kCaption - 1};
    if (!c->ClipRect().Intersect(title).IsEmpty()) {
        c->Font()->SetName("MS Sans Serif");
        c->Font()->SetHeight(-11);
        c->Font()->SetStyle(fsBold);
        c->Font()->SetColor(clWhite);
        c->Brush()->SetStyle(bsClear);
        // The title is centred vertically in the 18-pixel bar.
        c->TextRect(title, title.Left, kBorder + (kCaption - 1 - c->TextHeight(FCaption)) / 2, FCaption);
    }
    TRect box = CloseBoxRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    // While a press is held inside the box, its edge draws as shadow.
    c->Pen()->SetColor(FInCloseBox ? clBtnShadow : clBtnHighlight);
    c->Rectangle(box);
    c->Pen()->SetColor(clBlack);
    // Row i marks x = Left + 4 + i at Top + 3 + i and at Bottom - 4 - i, giving the two diagonals.
    for (int i = 0; i < 8; ++i) {  // the cross, two pixels thick
        int x = box.Left + 4 + i;
        c->FillPixels(Bounds(x, box.Top + 3 + i, 2, 1), ColorToPixel(clBlack));
        c->FillPixels(Bounds(x, box.Bottom - 4 - i, 2, 1), ColorToPixel(clBlack));
    }
}

TControl* TForm::HitTest(TPoint p)
{
    // Points outside the window, outside its region or on the frame hit nothing; the rest go on in
    // client coordinates.
    if (!TRect{0, 0, Width(), Height()}.Contains(p))
        return nullptr;
    if (HasRegion() && !RectsContain(RegionRects(), p))
        return nullptr;
    TPoint o = ClientOffset();
    TPoint local{p.X - o.X, p.Y - o.Y};
    if (!ClientRect().Contains(local))
        return nullptr;
    return ControlAtPos(local);
}

void TForm::NCMouseDown(TPoint p, TPoint screen)
{
    if (FBorderStyle == bsNone)
        return;
    // The close box is checked first, as it lies inside the caption band.
    if (CloseBoxRect().Contains(p)) {
        FNCTrack = ncCloseBox;
        FInCloseBox = true;
        InvalidateRect(CloseBoxRect());
    } else if (p.Y >= kBorder && p.Y < kBorder + kCaption && p.X >= kBorder && p.X < Width() - kBorder) {
        FNCTrack = ncCaption;
        // Dragging the caption keeps the pointer's offset from the window's top-left corner.
        FTrackOffset = {screen.X - Left(), screen.Y - Top()};
    } else {
        // The border: each edge under the pointer follows it.
        FNCTrack = ncSize;
        // Bits 1, 2, 4 and 8 mark left, right, top and bottom; a corner sets two, e.g. top-left
        // gives 5.
        FSizeEdges = (p.X < kBorder ? 1 : 0) | (p.X >= Width() - kBorder ? 2 : 0) | (p.Y < kBorder ? 4 : 0) |
                     (p.Y >= Height() - kBorder ? 8 : 0);
        FTrackOffset = screen;
        FTrackBounds = BoundsRect();
    }
}

void TForm::NCMouseMove(TPoint screen)
{
    switch (FNCTrack) {
    case ncCaption:
        SetBounds(screen.X - FTrackOffset.X, screen.Y - FTrackOffset.Y, Width(), Height());
        break;
    case ncSize: {
        TRect r = FTrackBounds;
        int dx = screen.X - FTrackOffset.X;
        int dy = screen.Y - FTrackOffset.Y;
        // A moved edge never brings the window under 57 pixels wide or high; the opposite edge
        // stays put.
        constexpr int kMin = 3 * kCaption;
        if (FSizeEdges & 1)
            r.Left = std::min(r.Left + dx, r.Right - kMin);
        if (FSizeEdges & 2)
            r.Right = std::max(r.Right + dx, r.Left + kMin);
        if (FSizeEdges & 4)
            r.Top = std::min(r.Top + dy, r.Bottom - kMin);
        if (FSizeEdges & 8)
            r.Bottom = std::max(r.Bottom + dy, r.Top + kMin);
        SetBounds(r.Left, r.Top, r.Width(), r.Height());
        break;
    }
    case ncCloseBox: {
        // The pointer is turned into window coordinates, and only a change between inside and
        // outside repaints.
        bool in = CloseBoxRect().Contains({screen.X - Left(), screen.Y - Top()});
        if (in != FInCloseBox) {
            FInCloseBox = in;
            InvalidateRect(CloseBoxRect());
        }
        break;
    }
    case ncNone:
        break;
    }
}

void TForm::NCMouseUp(TPoint p)
{
    // Tracking ends on any release; only a close-box press released still over the box closes the
    // form.
    TNCTrack track = FNCTrack;
    FNCTrack = ncNone;
    if (track == ncCloseBox) {
        FInCloseBox = false;
        InvalidateRect(CloseBoxRect());
        if (CloseBoxRect().Contains(p))
            Close();
    }
}

void TForm::WindowFocusChanged(bool focused)
{
    // A repeated notice of the same state fires nothing.
    if (focused == FActive)
        return;
    FActive = focused;
    if (focused)
        FOnActivate(this);
    else
        FOnDeactivate(this);
}

}  // namespace nuv
