#pragma once
// The pointer's position on the screen.
#include "platform/gdi/Gdi.h"

namespace nuv {

// Fills point with the pointer's screen position; FALSE without a running application.
BOOL GetCursorPos(TPoint* point);

}  // namespace nuv
