#pragma once
// TEdit: one line of text the user types. The caret moves by whole
// characters (UTF-8 sequences); MaxLength counts characters.
#include <string>

#include "platform/forms/CustomControl.h"

namespace nuv {

class TEdit : public TCustomControl {
public:
    explicit TEdit(TComponent* AOwner);

    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value < 0 ? 0 : value; }
    // Caret position, in bytes of Text (always at a character boundary).
    int SelStart() const { return static_cast<int>(FCaret); }
    void SetSelStart(int value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void Paint() override;

    void WMChar(const std::string& ch) override;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    void Changed();
    size_t PrevChar(size_t pos) const;
    size_t NextChar(size_t pos) const;

    std::string FText;
    int FMaxLength = 0;
    size_t FCaret = 0;
    TNotifyEvent FOnChange;
};

}  // namespace nuv
