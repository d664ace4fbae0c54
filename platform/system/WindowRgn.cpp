/*
 * Forwards the region to the window; a null window returns 0 and takes nothing.
 */
#include "platform/system/WindowRgn.h"

namespace nuv {

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    if (!window)
        return 0;
    window->SetWindowRegion(region, redraw != FALSE);
    return 1;
}

}  // namespace nuv
