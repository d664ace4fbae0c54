#include "platform/forms/Control.h"

#include <algorithm>

namespace nuv {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
}

void TControl::SetParent(TWinControl* value)
{
    if (value == FParent)
        return;
    if (FParent) {
        auto& list = FParent->FControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = value;
    if (FParent)
        FParent->FControls.push_back(this);
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Invalidate();
}

void TControl::Invalidate() {}

TWinControl::~TWinControl()
{
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

}  // namespace nuv
