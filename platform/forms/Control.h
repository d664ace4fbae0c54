#pragma once
// The control tree: TControl (a place on screen inside a parent), TWinControl
// (children in z-order, a window region, keyboard focus), TGraphicControl
// (painted on its parent) and TCustomControl (a windowed control that paints
// itself). Only forms have native windows; every other control draws into its
// form's back buffer through a canvas clipped to what of it can be seen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/forms/ClipRects.h"
#include "platform/gdi/Region.h"
#include "platform/graphics/Canvas.h"

namespace nuv {

class TWinControl;
class TForm;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crHandPoint = -21;

using TMouseEvent = TMethod<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TMethod<TObject*, TShiftState, int, int>;
using TKeyEvent = TMethod<TObject*, uint16_t&, TShiftState>;
using TKeyPressEvent = TMethod<TObject*, char&>;

// A canvas on the form's back buffer, with the control's origin and clip.
class TControlCanvas : public TCanvas {
public:
    TControlCanvas();
    // Targets bitmap (may be null) at origin, clipped to clip (window coordinates).
    void Prepare(HBITMAP bitmap, TPoint origin, const TRectList& clip);

private:
    TDeviceContext FDC;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    // Z-order among the parent's children.
    void BringToFront();
    void SendToBack();
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    // Visible itself and on every parent up to a visible form.
    bool Showing() const;

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    // ShowHint as it applies, following ParentShowHint up the tree.
    bool EffectiveShowHint() const;
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* Font() { return &FFont; }
    void SetFont(const TFont* value) { FFont.Assign(value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    // Records that the control must be painted again; the next paint cycle does it.
    virtual void Invalidate();
    // Paints the control now.
    virtual void Repaint();
    void Refresh() { Repaint(); }

    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }

    // Mouse messages with the platform's standard handling; a control that
    // overrides one calls the inherited handling where it wants it.
    // Down: marks a left click pending, then MouseDown. Capture is taken by
    // the mouse before the message arrives.
    virtual void WMMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // Second press within the double-click time: DblClick, then MouseDown with ssDouble.
    virtual void WMMouseDblClk(TMouseButton button, TShiftState shift, int x, int y);
    // Release: a pending click is raised when (x, y) lies inside; then MouseUp.
    virtual void WMMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void WMMouseMove(TShiftState shift, int x, int y);
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}
    // The control moved on the screen (itself, or its window).
    virtual void WMMove() {}

    // Geometry. The window origin is where the control's client area starts
    // in its form's window (frame included).
    TForm* ParentForm() const;
    TPoint WindowOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    virtual bool IsWindowed() const { return false; }
    // What of the control can be seen, in window coordinates.
    TRectList VisibleArea() const;

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void FontChanged() { Invalidate(); }
    // The control's rectangle in window coordinates (clipped by nothing).
    TRect WindowRect() const;

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

private:
    friend class TWinControl;
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    bool FClickPending = false;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    bool FUpdatingFont = false;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
};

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

// A control with children, kept in z-order (last on top).
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    bool IsWindowed() const override { return true; }
    TWinControl* Handle() { return this; }
    bool HandleAllocated() const { return true; }
    // The control at a point of the client area: a windowed child (through
    // its window region), else a graphic child, else this control.
    TControl* ControlAtPos(TPoint p);

    // Window region in window coordinates (the form's window, or this
    // control's own rectangle); none means the whole rectangle.
    bool HasRegion() const { return FHasRegion; }
    // Takes ownership of region (null removes it); painting and hit-testing follow it.
    void SetWindowRegion(HRGN region, bool redraw);
    HRGN WindowRegion() const { return FRegion; }
    const TRectList& RegionRects() const { return FRegionRects; }
    virtual void SetRegionRects(const TRectList* rects, bool redraw);

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }

    // Keyboard messages. Char carries one typed character (UTF-8).
    virtual void WMKeyDown(uint16_t& key, TShiftState shift) { KeyDown(key, shift); }
    virtual void WMKeyUp(uint16_t& key, TShiftState shift) { KeyUp(key, shift); }
    virtual void WMChar(const std::string& ch);
    virtual void FocusChanged(bool focused) { Invalidate(); }

    // The paint cycle: background, Paint, graphic children, windowed
    // children, each within clip (window coordinates).
    void PaintTree(const TRectList& clip);

protected:
    virtual void KeyDown(uint16_t& key, TShiftState shift) { FOnKeyDown(this, key, shift); }
    virtual void KeyUp(uint16_t& key, TShiftState shift) { FOnKeyUp(this, key, shift); }
    virtual void KeyPress(char& key) { FOnKeyPress(this, key); }
    // Fills the background with Color, then calls Paint.
    virtual void PaintWindow(TCanvas* canvas);
    virtual void PaintSelf(TCanvas*) {}
    void ParentColorChanged() override;
    void ParentFontChanged() override;
    void FontChanged() override;
    // A canvas for this control's own drawing.
    TControlCanvas* ControlCanvas();
    bool Painting() const { return FPainting; }

private:
    friend class TControl;
    std::vector<TControl*> FControls;
    std::unique_ptr<TControlCanvas> FCanvas;
    TRectList FRegionRects;
    HRGN FRegion = nullptr;
    bool FHasRegion = false;
    bool FTabStop = false;
    bool FPainting = false;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
};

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
