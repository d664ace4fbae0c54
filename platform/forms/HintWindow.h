#pragma once
// THintWindow: the small borderless window that shows a control's hint.
#include "platform/forms/Form.h"

namespace nuv {

class THintWindow : public TForm {
public:
    explicit THintWindow(TComponent* AOwner);
    // Sizes the window to the text and shows it at a screen point.
    void ActivateHint(TPoint at, const std::string& text);
    // The text shown: the one asked for, cut with an ellipsis where it is
    // wider than the screen.
    const std::string& Text() const { return FText; }
    static std::string FitText(TCanvas* canvas, const std::string& text, int width);
    // The window the hint shows over, told before it is shown: where
    // windows cannot place themselves, the hint is placed relative to it.
    void SetOwnerWindow(TNativeWindow owner) { FOwnerWindow = owner; }

protected:
    void Paint() override;
    void NativeWindowCreated() override;

private:
    std::string FText;
    TNativeWindow FOwnerWindow = 0;
};

}  // namespace nuv
