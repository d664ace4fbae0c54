#pragma once
// TListBox: a list of text items.
#include "platform/forms/Control.h"
#include "platform/rtl/Strings.h"

namespace nuv {

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);

    TStrings* Items() { return &FItems; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { FItemHeight = value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }

private:
    TStrings FItems;
    int FItemHeight = 13;
    bool FTabStop = true;
};

}  // namespace nuv
