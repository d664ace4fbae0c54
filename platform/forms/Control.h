#pragma once
// TControl: a component with a place on screen inside a parent control.
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Types.h"

namespace nuv {

class TWinControl;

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
    TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    // Records that the control must be painted again; the next paint cycle does it.
    virtual void Invalidate();

protected:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

private:
    TWinControl* FParent = nullptr;
    bool FVisible = true;
};

// A control that paints on its parent's surface.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

// A control with children, kept in z-order (last on top).
class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

private:
    friend class TControl;
    std::vector<TControl*> FControls;
};

}  // namespace nuv
