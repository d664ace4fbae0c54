#pragma once
// The desktop's own move of a window, where programs cannot place their
// windows (Wayland): a program that drags its window by its surface hands
// the drag to the desktop instead of moving the window itself.
#include "platform/gdi/Gdi.h"
#include "platform/system/WinHandle.h"

namespace nuv {

// Called while a mouse button just pressed on window's form is held: TRUE
// when the desktop moves the form from now on, and the program must not;
// FALSE where the program moves its windows itself (X11), or without a form.
BOOL BeginSystemMove(HWND window);

}  // namespace nuv
