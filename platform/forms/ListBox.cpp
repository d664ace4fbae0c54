#include "platform/forms/ListBox.h"

namespace nuv {

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
    FItems.OnChange = [this] { Invalidate(); };
}

}  // namespace nuv
