#pragma once
// TControl: a place on screen inside a parent, with the mouse messages every
// control gets. Only forms have native windows; every other control draws
// into its form's back buffer through a canvas clipped to what of it can be seen.
#include <cstdint>
#include <string>

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/forms/ClipRects.h"
#include "platform/graphics/Canvas.h"

namespace nuv {

class TWinControl;
class TForm;
class TPopupMenu;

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
// MousePos in the control's client coordinates, {-1, -1} from the keyboard;
// a handler sets Handled to keep the popup menu from showing.
using TContextPopupEvent = TMethod<TObject*, TPoint, bool&>;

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
    // Its window was hidden: gives back pixels its pictures can decode
    // again when next painted.
    virtual void ReleaseDecoded() {}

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

    // Context menu: a right click (press and release no more than
    // kContextSlop pixels apart on the screen, whoever handles the mouse
    // events), or the Menu key or Shift+F10 on the focused control that its
    // form leaves unhandled. OnContextPopup comes first; unless it handles
    // it, the first PopupMenu of the control or up its parents pops up. The
    // reference is cleared when the menu is freed.
    static constexpr int kContextSlop = 4;
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
    void SetOnContextPopup(TContextPopupEvent value) { FOnContextPopup = std::move(value); }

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
    // The context menu asked for at a screen point (where the menu goes),
    // by the pointer or from the keyboard. The application sends it once
    // the event that asked has been handled.
    virtual void WMContextMenu(TPoint at, bool fromKeyboard);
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
    // The control's rectangle in window coordinates (clipped by nothing).
    TRect WindowRect() const;

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void DoContextPopup(TPoint MousePos, bool& Handled) { FOnContextPopup(this, MousePos, Handled); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void FontChanged() { Invalidate(); }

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
    bool FRightPending = false;
    TPoint FRightPressAt;  // on the screen
    TPopupMenu* FPopupMenu = nullptr;
    TContextPopupEvent FOnContextPopup;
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

}  // namespace nuv
