#include "platform/backend/x11/X11Cursors.h"

#include <xcb/xcb_cursor.h>

#include <cstdio>
#include <string>

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

// xcb-cursor and the four libraries it brings are loaded at the first
// pointer shape asked for (the first hover), not at the start: the first
// frame does not need them.
struct TXCursors::TApi {
    explicit TApi(std::string& reason) : Library("libxcb-cursor.so.0", reason) {}
    TSharedLibrary Library;
    decltype(&::xcb_cursor_context_new) ContextNew = nullptr;
    decltype(&::xcb_cursor_load_cursor) LoadCursor = nullptr;
    decltype(&::xcb_cursor_context_free) ContextFree = nullptr;
};

TXCursors::TXCursors(xcb_connection_t* c, const xcb_screen_t& screen) : FC(c), FScreen(screen) {}

TXCursors::~TXCursors()
{
    if (!FContext)
        return;
    if (!xcb_connection_has_error(FC))
        for (const auto& [shape, cursor] : FLoaded)
            if (cursor != XCB_NONE)
                xcb_free_cursor(FC, cursor);
    FApi->ContextFree(FContext);
}

// Without the library the pointer keeps the desktop's shape over every
// window, which is said once.
void TXCursors::Start()
{
    std::string reason;
    auto api = std::make_unique<TApi>(reason);
    TSharedLibrary& library = api->Library;
    if (!library || !library.Find(api->ContextNew, "xcb_cursor_context_new", reason) ||
        !library.Find(api->LoadCursor, "xcb_cursor_load_cursor", reason) ||
        !library.Find(api->ContextFree, "xcb_cursor_context_free", reason)) {
        std::fprintf(stderr, "NUVBRK: no pointer shapes: %s\n", reason.c_str());
        return;
    }
    if (api->ContextNew(FC, const_cast<xcb_screen_t*>(&FScreen), &FContext) < 0) {
        FContext = nullptr;
        return;
    }
    FApi = std::move(api);
}

xcb_cursor_t TXCursors::Get(TCursorShape shape)
{
    if (auto it = FLoaded.find(shape); it != FLoaded.end())
        return it->second;
    if (!FTried) {
        FTried = true;
        Start();
    }
    xcb_cursor_t cursor = XCB_NONE;
    if (FContext) {
        // The names every theme has (the X core cursor font's among them).
        const char* name = shape == csHand      ? "hand2"
                           : shape == csIBeam   ? "xterm"
                           : shape == csSizeAll ? "fleur"
                                                : "left_ptr";
        cursor = FApi->LoadCursor(FContext, name);
    }
    return FLoaded[shape] = cursor;
}

}  // namespace nuv
