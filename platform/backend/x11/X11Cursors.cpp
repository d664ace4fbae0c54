#include "platform/backend/x11/X11Cursors.h"

#include <xcb/xcb_cursor.h>

namespace nuv {

TXCursors::~TXCursors()
{
    if (!FContext)
        return;
    if (!xcb_connection_has_error(FC))
        for (const auto& [shape, cursor] : FLoaded)
            if (cursor != XCB_NONE)
                xcb_free_cursor(FC, cursor);
    xcb_cursor_context_free(FContext);
}

xcb_cursor_t TXCursors::Get(TCursorShape shape)
{
    if (auto it = FLoaded.find(shape); it != FLoaded.end())
        return it->second;
    if (!FTried) {
        FTried = true;
        if (xcb_cursor_context_new(FC, const_cast<xcb_screen_t*>(&FScreen), &FContext) < 0)
            FContext = nullptr;
    }
    xcb_cursor_t cursor = XCB_NONE;
    if (FContext) {
        // The names every theme has (the X core cursor font's among them).
        const char* name = shape == csHand      ? "hand2"
                           : shape == csIBeam   ? "xterm"
                           : shape == csSizeAll ? "fleur"
                                                : "left_ptr";
        cursor = xcb_cursor_load_cursor(FContext, name);
    }
    return FLoaded[shape] = cursor;
}

}  // namespace nuv
