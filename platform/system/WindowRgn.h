#pragma once
// Window regions: a windowed control shows and takes the mouse only inside
// its region. Coordinates are those of the control's window: a form's
// include its frame, any other control's start at its top-left corner.
#include "platform/forms/WinControl.h"
#include "platform/gdi/Region.h"
#include "platform/system/WinHandle.h"

namespace nuv {

// The window takes ownership of region (null removes the region); returns
// nonzero on success. With redraw the window is painted again.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

}  // namespace nuv
