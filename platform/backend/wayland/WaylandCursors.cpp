/*
 * Shows the pointer's shape from the desktop's cursor theme, reaching libwayland-cursor only
 * through function pointers that are resolved at run time. Show asks Theme for the theme at the
 * window's scale. Theme opens the library once, on its first call, and loads one theme per scale
 * into FThemes. Show then tries the shape's names in order, takes the cursor's first image and
 * puts its buffer on one pointer surface, which is made on first use and kept for every later
 * shape.
 */
#include "platform/backend/wayland/WaylandCursors.h"

#include <wayland-cursor.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/wayland/WaylandConnection.h"
#include "platform/rtl/SharedLibrary.h"

namespace nuv {

struct TWlCursors::TApi {
    // Opening the library happens as the member is built; on failure, reason says why and the four
    // pointers stay null.
    explicit TApi(std::string& reason) : Library("libwayland-cursor.so.0", reason) {}
    TSharedLibrary Library;
    decltype(&::wl_cursor_theme_load) ThemeLoad = nullptr;
    decltype(&::wl_cursor_theme_destroy) ThemeDestroy = nullptr;
    decltype(&::wl_cursor_theme_get_cursor) GetCursor = nullptr;
    decltype(&::wl_cursor_image_get_buffer) ImageBuffer = nullptr;
};

namespace {

// The size themes are drawn at when XCURSOR_SIZE says nothing usable.
constexpr int kDefaultSize = 24;

// XCURSOR_SIZE is taken only when it parses to 1 through 256: unset, empty, "0", "abc" or "300"
// all give 24.
int ThemeSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const long value = size && *size ? std::strtol(size, nullptr, 10) : 0;
    return value > 0 && value <= 256 ? static_cast<int>(value) : kDefaultSize;
}

// The names themes give each shape: the freedesktop name, then the X core
// cursor font's, which older themes keep.
const char* const* Names(TCursorShape shape)
{
    static const char* const kArrow[] = {"default", "left_ptr", nullptr};
    static const char* const kHand[] = {"pointer", "hand2", "hand1", nullptr};
    static const char* const kIBeam[] = {"text", "xterm", nullptr};
    static const char* const kSizeAll[] = {"move", "fleur", "all-scroll", nullptr};
    switch (shape) {
    case csHand: return kHand;
    case csIBeam: return kIBeam;
    case csSizeAll: return kSizeAll;
    case csArrow:
    default: return kArrow;
    }
}

}  // namespace

TWlCursors::TWlCursors(TWlConnection& wl) : FWl(wl) {}

// A non-null theme was loaded through FApi, so FApi is set whenever this loop calls through it.
TWlCursors::~TWlCursors()
{
    for (auto& [scale, theme] : FThemes)
        if (theme)
            FApi->ThemeDestroy(theme);
    if (FSurface)
        wl_surface_destroy(FSurface);
}

// Without the library the pointer keeps the desktop's shape over every
// window, which is said once.
wl_cursor_theme* TWlCursors::Theme(int scale)
{
    // FTried makes the open and the message happen once, even when they fail: FApi then stays null
    // and every later call returns at once.
    if (!FTried) {
        FTried = true;
        std::string reason;
        auto api = std::make_unique<TApi>(reason);
        TSharedLibrary& library = api->Library;
        if (library && library.Find(api->ThemeLoad, "wl_cursor_theme_load", reason) &&
            library.Find(api->ThemeDestroy, "wl_cursor_theme_destroy", reason) &&
            library.Find(api->GetCursor, "wl_cursor_theme_get_cursor", reason) &&
            library.Find(api->ImageBuffer, "wl_cursor_image_get_buffer", reason))
            FApi = std::move(api);
        else
            std::fprintf(stderr, "NUVBRK: no pointer shapes: %s\n", reason.c_str());
    }
    if (!FApi)
        return nullptr;
    // A theme that failed to load stays as null under its scale, so it is not tried again; at
    // scale 2 with the default size it is asked for at 48.
    auto [it, added] = FThemes.emplace(scale, nullptr);
    if (added)
        it->second = FApi->ThemeLoad(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, FWl.Shm());
    return it->second;
}

void TWlCursors::Show(wl_pointer* pointer, uint32_t serial, TCursorShape shape, int scale)
{
    if (!pointer || FWl.Lost())
        return;
    wl_cursor_theme* theme = Theme(scale);
    wl_cursor* cursor = nullptr;
    // Stops at the first name the theme has; with no theme the loop does not run and cursor stays
    // null.
    for (const char* const* name = Names(shape); theme && *name && !cursor; ++name)
        cursor = FApi->GetCursor(theme, *name);
    if (!cursor || cursor->image_count == 0)
        return;
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = FApi->ImageBuffer(image);
    if (!buffer)
        return;
    if (!FSurface)
        FSurface = wl_compositor_create_surface(FWl.Compositor());
    // A theme without the size drawn at that scale gives a nearer one,
    // which the buffer scale must divide.
    if (image->width % static_cast<uint32_t>(scale) || image->height % static_cast<uint32_t>(scale))
        scale = 1;
    // The hotspot is in image pixels and the surface position in logical ones: a hotspot of 8,8 on
    // an image drawn at scale 2 is set at 4,4.
    wl_pointer_set_cursor(pointer, serial, FSurface, static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
    wl_surface_set_buffer_scale(FSurface, scale);
    wl_surface_attach(FSurface, buffer, 0, 0);
    // The image's full size in pixels covers the whole surface at any buffer scale.
    wl_surface_damage(FSurface, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
    wl_surface_commit(FSurface);
}

}  // namespace nuv
