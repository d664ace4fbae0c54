#pragma once
// TListBox: a list of text items, one line each.
#include "platform/forms/CustomControl.h"
#include "platform/rtl/Strings.h"

namespace nuv {

class TListBox : public TCustomControl {
public:
    explicit TListBox(TComponent* AOwner);

    TStrings* Items() { return &FItems; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    void Paint() override;

private:
    TStrings FItems;
    int FItemHeight = 13;
};

}  // namespace nuv
