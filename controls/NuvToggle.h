#pragma once
// TNuvToggle: an on/off option drawn over a skin with nothing behind it: a
// rounded check box in the skin's colours and its caption beside it. A
// click flips it. It takes no keyboard focus: a window that keeps the keys
// itself calls Toggle for Enter or Space and shows where the keyboard is
// with Selected (a bright frame around box and caption).
#include <string>

#include "platform/forms/GraphicControl.h"

namespace nuv {

class TNuvToggle : public TGraphicControl {
public:
    explicit TNuvToggle(TComponent* AOwner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // Setting it raises no event: the owner knows.
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    // Flips Checked as the player does, then raises OnChange.
    void Toggle();

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Paint() override;

protected:
    // Toggles, then raises OnClick.
    void Click() override;

private:
    std::string FCaption;
    bool FChecked = false;
    bool FSelected = false;
    TNotifyEvent FOnChange;
};

}  // namespace nuv
