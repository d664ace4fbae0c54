/*
 * Copies the pointer's screen position from Mouse into the caller's point.
 */
#include "platform/system/Cursor.h"

#include "platform/forms/Mouse.h"

namespace nuv {

BOOL GetCursorPos(TPoint* point)
{
    // Without either one, point stays unchanged.
    if (!point || !Mouse)
        return FALSE;
    *point = Mouse->CursorPos();
    return TRUE;
}

}  // namespace nuv
