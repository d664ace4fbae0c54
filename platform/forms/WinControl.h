#pragma once
// TWinControl: a control with children in z-order, a window region and
// keyboard focus.
#include <memory>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/ControlCanvas.h"
#include "platform/gdi/Region.h"

namespace nuv {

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


}  // namespace nuv
