#pragma once
// TXCursors: the pointer shapes of the desktop's cursor theme (xcb-cursor,
// loaded at run time, reads the theme and size from the X resources and
// XCURSOR_*), loaded on first use.
#include <xcb/xcb.h>

#include <map>
#include <memory>

#include "platform/backend/Backend.h"

struct xcb_cursor_context_t;

namespace nuv {

class TXCursors {
public:
    TXCursors(xcb_connection_t* c, const xcb_screen_t& screen);
    ~TXCursors();
    TXCursors(const TXCursors&) = delete;
    TXCursors& operator=(const TXCursors&) = delete;

    // XCB_NONE (the parent's cursor) when the theme has no such shape.
    xcb_cursor_t Get(TCursorShape shape);

private:
    struct TApi;
    void Start();

    xcb_connection_t* FC;
    const xcb_screen_t& FScreen;
    std::unique_ptr<TApi> FApi;
    xcb_cursor_context_t* FContext = nullptr;
    bool FTried = false;
    std::map<TCursorShape, xcb_cursor_t> FLoaded;
};

}  // namespace nuv
