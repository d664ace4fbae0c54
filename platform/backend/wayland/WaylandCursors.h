#pragma once
// TWlCursors: the pointer's shapes from the desktop's cursor theme
// (libwayland-cursor, loaded with dlopen at the first shape asked for: the
// first frame does not need it; XCURSOR_THEME and XCURSOR_SIZE name the
// theme), at the scale of the window the pointer is over. A theme is
// loaded on first use, once for each scale asked.
#include <wayland-client.h>

#include <map>
#include <memory>

#include "platform/backend/Backend.h"

struct wl_cursor_theme;

namespace nuv {

class TWlConnection;

class TWlCursors {
public:
    explicit TWlCursors(TWlConnection& wl);
    ~TWlCursors();
    TWlCursors(const TWlCursors&) = delete;
    TWlCursors& operator=(const TWlCursors&) = delete;

    // Gives the pointer the shape at the scale; serial is that of the
    // pointer's entering the surface. Nothing when the theme lacks it.
    void Show(wl_pointer* pointer, uint32_t serial, TCursorShape shape, int scale);

private:
    struct TApi;
    wl_cursor_theme* Theme(int scale);

    TWlConnection& FWl;
    std::unique_ptr<TApi> FApi;  // null until loaded, or when it cannot be
    bool FTried = false;
    wl_surface* FSurface = nullptr;
    std::map<int, wl_cursor_theme*> FThemes;  // by scale; null: could not load
};

}  // namespace nuv
