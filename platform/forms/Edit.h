#pragma once
// TEdit: one line of text the user types. The caret moves by whole
// characters (UTF-8 sequences) and, in right-to-left or mixed text, the
// way the text shows: Left goes to the caret place on the left. Shift with
// the caret keys selects; MaxLength counts characters.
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
    // The selection, in bytes of Text (always at character boundaries):
    // where it starts in the text and how long it is; without one, SelStart
    // is the caret. Setting SelStart drops the selection.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    // Selects from SelStart on, the caret at the selection's end.
    void SetSelLength(int value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void Paint() override;

    void WMChar(const std::string& ch) override;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    void Changed();
    size_t PrevChar(size_t pos) const;
    size_t Boundary(int value) const;
    // Moves the caret; the selection's other end stays with shift, else
    // follows.
    void MoveCaret(size_t pos, TShiftState shift);
    // Takes the selected text out; false when nothing was selected.
    bool DeleteSelection();

    std::string FText;
    int FMaxLength = 0;
    size_t FCaret = 0;
    size_t FAnchor = 0;  // the selection's other end; FCaret when none
    TNotifyEvent FOnChange;
};

}  // namespace nuv
