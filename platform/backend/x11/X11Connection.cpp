#include "platform/backend/x11/X11Connection.h"

#include <xcb/bigreq.h>
#include <xcb/shape.h>
#include <xcb/shm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Properties.h"

namespace nuv {
namespace {

constexpr const char* kAtomNames[kAtomCount] = {"WM_PROTOCOLS",
                                                 "WM_DELETE_WINDOW",
                                                 "UTF8_STRING",
                                                 "_NET_WM_NAME",
                                                 "_NET_WM_PID",
                                                 "_NET_WM_ICON",
                                                 "_NET_WM_WINDOW_TYPE",
                                                 "_NET_WM_WINDOW_TYPE_NORMAL",
                                                 "_NET_WM_WINDOW_TYPE_DIALOG",
                                                 "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                                 "_NET_WM_STATE",
                                                 "_NET_WM_STATE_MODAL",
                                                 "_NET_ACTIVE_WINDOW",
                                                 "_NET_WORKAREA",
                                                 "_NET_CURRENT_DESKTOP",
                                                 "_NET_SUPPORTING_WM_CHECK",
                                                 "_MOTIF_WM_HINTS",
                                                 "_NET_WM_BYPASS_COMPOSITOR"};

// True when the screen's root visual keeps pixels as our buffers do:
// 8-bit red, green and blue in a little-endian 32-bit word.
bool KeepsOurPixels(const xcb_setup_t* setup, const xcb_screen_t& screen)
{
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (screen.root_depth != 24 && screen.root_depth != 32))
        return false;
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen.root_depth)
            thirtyTwoBits = f.data->bits_per_pixel == 32;
    if (!thirtyTwoBits)
        return false;
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen.root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                       v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    return false;
}

const char* ErrorName(int code)
{
    static constexpr const char* kNames[] = {
        "Success", "BadRequest", "BadValue",    "BadWindow", "BadPixmap", "BadAtom",
        "BadCursor", "BadFont",  "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
        "BadColor", "BadGC",     "BadIDChoice", "BadName",   "BadLength", "BadImplementation",
    };
    return code >= 0 && code < static_cast<int>(std::size(kNames)) ? kNames[code] : "an extension's error";
}

}  // namespace

TXConnection::TXConnection()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw ENoDisplay("it needs X11 or XWayland, and DISPLAY is not set");
    FC = xcb_connect(name, &FScreenNumber);
    if (xcb_connection_has_error(FC)) {
        xcb_disconnect(FC);
        FC = nullptr;
        throw ENoDisplay(std::string("cannot open the X display \"") + name + "\" that DISPLAY names");
    }
    const xcb_setup_t* setup = xcb_get_setup(FC);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < FScreenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    FScreen = screens.data;
    if (!KeepsOurPixels(setup, *FScreen)) {
        xcb_disconnect(FC);
        FC = nullptr;
        throw ENoDisplay("the X screen is not in 24-bit true colour, which the game draws in");
    }
    // Everything start-up asks goes out at once and is answered in one wait.
    xcb_prefetch_extension_data(FC, &xcb_big_requests_id);
    xcb_prefetch_extension_data(FC, &xcb_shape_id);
    xcb_prefetch_extension_data(FC, &xcb_shm_id);
    xcb_intern_atom_cookie_t asked[kAtomCount];
    for (int i = 0; i < kAtomCount; ++i)
        asked[i] = xcb_intern_atom(FC, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    // Up to 1 MiB of resources, in the four-byte units the request counts.
    xcb_get_property_cookie_t resources = xcb_get_property(FC, 0, Root(), XCB_ATOM_RESOURCE_MANAGER,
                                                           XCB_ATOM_STRING, 0, (1u << 20) / 4);
    // Big requests are turned on once the server says it has them (an
    // answer of this same wait), for a request over the core size such as
    // a large icon; xcb reads the size they allow when one is sent.
    xcb_prefetch_maximum_request_length(FC);
    for (int i = 0; i < kAtomCount; ++i)
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(FC, asked[i], nullptr)) {
            FAtoms[i] = reply->atom;
            std::free(reply);
        }
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(FC, resources, nullptr)) {
        FResources.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    // Wanted when the first window shows; answered while it is painted.
    QueryWindowManager();
    xcb_flush(FC);
}

void TXConnection::QueryWindowManager()
{
    FWindowManagerQuery =
        xcb_get_property(FC, 0, Root(), Atom(aNetSupportingWmCheck), XCB_ATOM_WINDOW, 0, 1);
    FWindowManagerQueried = true;
}

TXConnection::~TXConnection()
{
    if (FC)
        xcb_disconnect(FC);
}

bool TXConnection::HasShape()
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(FC, &xcb_shape_id);
    return ext && ext->present;
}

bool TXConnection::HasShm()
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(FC, &xcb_shm_id);
    return ext && ext->present;
}

bool TXConnection::HasWindowManager()
{
    if (FWindowManager < 0) {
        // A window manager names a window of its own on the root, and on
        // that window again; one that ended may have left the first behind.
        auto named = [](const std::vector<uint32_t>& values) {
            return values.empty() ? xcb_window_t{XCB_NONE} : xcb_window_t{values[0]};
        };
        if (!FWindowManagerQueried)
            QueryWindowManager();
        FWindowManagerQueried = false;
        const xcb_window_t check = named(ReadProperty32(FC, FWindowManagerQuery, XCB_ATOM_WINDOW));
        FWindowManager =
            check != XCB_NONE &&
                    named(ReadProperty32(FC, check, Atom(aNetSupportingWmCheck), XCB_ATOM_WINDOW, 1)) == check
                ? 1
                : 0;
    }
    return FWindowManager == 1;
}

void TXConnection::LookAgainForWindowManager()
{
    // A question still unanswered is as fresh as a new one.
    if (!FWindowManagerQueried)
        FWindowManager = -1;
}

TPoint TXConnection::WorkArea()
{
    TPoint area{FScreen->width_in_pixels, FScreen->height_in_pixels};
    if (!HasWindowManager())
        return area;
    const std::vector<uint32_t> current = ReadProperty32(FC, Root(), Atom(aNetCurrentDesktop), XCB_ATOM_CARDINAL, 1);
    // x, y, width and height for each desktop.
    const std::vector<uint32_t> areas = ReadProperty32(FC, Root(), Atom(aNetWorkarea), XCB_ATOM_CARDINAL, 4 * 64);
    const size_t count = areas.size() / 4;
    if (count > 0) {
        const size_t desktop = !current.empty() && current[0] < count ? current[0] : 0;
        const uint32_t width = areas[4 * desktop + 2], height = areas[4 * desktop + 3];
        if (width > 0 && height > 0 && width <= 65535 && height <= 65535)
            area = {static_cast<int>(width), static_cast<int>(height)};
    }
    return area;
}

bool TXConnection::Lost()
{
    if (!xcb_connection_has_error(FC))
        return false;
    if (!FLostSaid)
        std::fprintf(stderr, "NUVBRK: the connection to the X server was lost\n");
    FLostSaid = true;
    return true;
}

void TXConnection::Report(const xcb_generic_error_t& error)
{
    // Requests on a window that another client destroyed fail until we
    // have heard of it; nothing to tell.
    if (FGone.count(error.resource_id))
        return;
    if (!FReported.insert({error.error_code, error.major_code}).second)
        return;
    std::fprintf(stderr, "NUVBRK: the X server refused a request (%s, request %d.%d); the game goes on\n",
                 ErrorName(error.error_code), error.major_code, error.minor_code);
}

}  // namespace nuv
