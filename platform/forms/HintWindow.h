#pragma once
// THintWindow: the small borderless window that shows a control's hint.
#include "platform/forms/Form.h"

namespace nuv {

class THintWindow : public TForm {
public:
    explicit THintWindow(TComponent* AOwner);
    // Sizes the window to the text and shows it at a screen point.
    void ActivateHint(TPoint at, const std::string& text);
    const std::string& Text() const { return FText; }

protected:
    void Paint() override;

private:
    std::string FText;
};

}  // namespace nuv
