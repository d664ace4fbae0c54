/*
 * Creates a borderless top-level X window with raw xcb requests. Create first checks that the root
 * visual keeps pixels as 32-bit little-endian words, then interns every atom in one batch, creates
 * the window, sets its window-manager properties and keeps the three atoms later calls need. Put
 * writes rectangles with PutImage, split to fit the server's request limit, and SetOutline uses
 * SHAPE only when the server reports it. Requests are buffered: Show, Put and the destructor
 * flush, and Sync waits for a round trip.
 */
#include "platform/backend/sdl/EarlyWindow.h"

#include <xcb/shape.h>
#include <xcb/xproto.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace nuv {
namespace {

// The enum must match kAtomNames entry for entry; kAtoms comes last and is their count.
enum TAtom {
    aProtocols, aDeleteWindow, aMotifHints, aNetName, aUtf8, aPid, aType, aTypeNormal, aIcon, aBypass, kAtoms
};
constexpr const char* kAtomNames[kAtoms] = {
    "WM_PROTOCOLS",        "WM_DELETE_WINDOW", "_MOTIF_WM_HINTS",
    "_NET_WM_NAME",        "UTF8_STRING",      "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_ICON",        "_NET_WM_BYPASS_COMPOSITOR",
};

// All atoms in one round trip.
std::array<xcb_atom_t, kAtoms> InternAtoms(xcb_connection_t* c)
{
    // All requests go out before any reply is read, so the whole batch costs one round trip. An
    // atom whose reply fails stays 0, XCB_ATOM_NONE, and SetProperty then skips it.
    std::array<xcb_intern_atom_cookie_t, kAtoms> asked{};
    for (int i = 0; i < kAtoms; ++i)
        asked[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    std::array<xcb_atom_t, kAtoms> atoms{};
    for (int i = 0; i < kAtoms; ++i)
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    return atoms;
}

// True when the root visual keeps pixels as we do, in 32-bit words.
bool KeepsOurPixels(const xcb_setup_t* setup, const xcb_screen_t& screen)
{
    // Requires LSB-first byte order and a root depth of 24 or 32. The pixmap format for that depth
    // must use 32 bits per pixel, and the last listed format decides. The root visual must be
    // TrueColor with masks 0xFF0000, 0xFF00 and 0xFF; if it is absent from the depth lists, the
    // check fails.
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

// The class X programs are known by: the executable's name, as SDL names its windows.
std::string ClassName()
{
    // A non-empty SDL_VIDEO_X11_WMCLASS wins. Otherwise the executable path's last component is
    // used; readlink writes no terminator, so one byte is held back for it.
    if (const char* wanted = std::getenv("SDL_VIDEO_X11_WMCLASS"); wanted && *wanted)
        return wanted;
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "NUVBRK";
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void SetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint8_t format,
                 const void* data, size_t count)
{
    // A property whose name atom failed to intern is not sent.
    if (name != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, name, type, format, static_cast<uint32_t>(count), data);
}

}  // namespace

void TEarlyWindow::Prefetch(xcb_connection_t* c)
{
    // Both calls only send requests. Put and SetOutline later read the cached answers without
    // waiting.
    xcb_prefetch_maximum_request_length(c);
    xcb_prefetch_extension_data(c, &xcb_shape_id);
}

std::unique_ptr<TEarlyWindow> TEarlyWindow::Create(xcb_connection_t* c, const xcb_screen_t& screen,
                                                   const TRect& native, const std::string& title)
{
    if (!c || !KeepsOurPixels(xcb_get_setup(c), screen))
        return nullptr;
    Prefetch(c);  // a no-op when done before
    std::array<xcb_atom_t, kAtoms> atoms = InternAtoms(c);
    xcb_window_t w = xcb_generate_id(c);
    // X sizes are 16-bit and must not be zero, so a width of 0 becomes 1 and 40000 becomes 32767.
    const uint16_t width = static_cast<uint16_t>(std::clamp(native.Width(), 1, 32767));
    const uint16_t height = static_cast<uint16_t>(std::clamp(native.Height(), 1, 32767));
    // In the order of their bits: background, border, backing store.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_BACKING_STORE_NOT_USEFUL};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen.root, static_cast<int16_t>(native.Left),
                      static_cast<int16_t>(native.Top), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BACKING_STORE, values);

    // What SDL tells the window manager of its windows: no frame, a fixed
    // size at the place asked for, keyboard input, who made it and why.
    const uint32_t motif[5] = {2 /* decorations */, 0, 0 /* none */, 0, 0};
    SetProperty(c, w, atoms[aMotifHints], atoms[aMotifHints], 32, motif, 5);
    uint32_t size[18] = {};
    // WM_NORMAL_HINTS is 18 words: flags, x, y, two unused size words, minimum width and height,
    // then maximum width and height. Equal minimum and maximum fix the size.
    size[0] = 1 | 16 | 32;  // USPosition, PMinSize, PMaxSize
    size[1] = static_cast<uint32_t>(native.Left);
    size[2] = static_cast<uint32_t>(native.Top);
    size[5] = size[7] = width;
    size[6] = size[8] = height;
    SetProperty(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, size, 18);
    // Flag 1 marks the input field as set, and its 1 lets the window manager give this window the
    // keyboard.
    const uint32_t hints[9] = {1 /* InputHint */, 1 /* input */};
    SetProperty(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
    std::string name = ClassName();
    // WM_CLASS is instance and class as two NUL-terminated strings, both the same name here.
    std::string wmClass = name + '\0' + name + '\0';
    SetProperty(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.data(), wmClass.size());
    // WM_NAME is typed STRING only for a pure ASCII title, UTF8_STRING otherwise.
    bool ascii = std::all_of(title.begin(), title.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    SetProperty(c, w, XCB_ATOM_WM_NAME, ascii ? xcb_atom_t{XCB_ATOM_STRING} : atoms[aUtf8], 8, title.data(), title.size());
    SetProperty(c, w, atoms[aNetName], atoms[aUtf8], 8, title.data(), title.size());
    char host[256] = {};
    // The host name and pid are set only when gethostname succeeds. The zeroed buffer and the byte
    // held back keep the name terminated.
    if (gethostname(host, sizeof host - 1) == 0) {
        SetProperty(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, host, std::strlen(host));
        const uint32_t pid = static_cast<uint32_t>(getpid());
        SetProperty(c, w, atoms[aPid], XCB_ATOM_CARDINAL, 32, &pid, 1);
    }
    SetProperty(c, w, atoms[aType], XCB_ATOM_ATOM, 32, &atoms[aTypeNormal], 1);
    const uint32_t bypass = 1;
    SetProperty(c, w, atoms[aBypass], XCB_ATOM_CARDINAL, 32, &bypass, 1);
    // Closing is asked of the window's maker: this connection.
    SetProperty(c, w, atoms[aProtocols], XCB_ATOM_ATOM, 32, &atoms[aDeleteWindow], 1);

    std::unique_ptr<TEarlyWindow> window(new TEarlyWindow(c, w, screen.root_depth));
    window->FProtocols = atoms[aProtocols];
    window->FDeleteWindow = atoms[aDeleteWindow];
    window->FIconAtom = atoms[aIcon];
    window->FGc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    // Graphics exposures are off, so copies through this GC produce no GraphicsExpose or NoExpose
    // events.
    xcb_create_gc(c, window->FGc, w, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return window;
}

TEarlyWindow::TEarlyWindow(xcb_connection_t* connection, uint32_t window, uint8_t depth)
    : FConnection(connection), FWindow(window), FDepth(depth)
{
}

TEarlyWindow::~TEarlyWindow()
{
    xcb_free_gc(FConnection, FGc);
    xcb_destroy_window(FConnection, FWindow);
    // Flushing makes the server drop the window now, even if no more requests follow soon.
    Flush();
}

void TEarlyWindow::SetOutline(const std::vector<TRect>& rects)
{
    // A request of an extension the server lacks would end the connection.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(FConnection, &xcb_shape_id);
    // Without SHAPE the outline is ignored. An empty list sets the bounding mask to none, giving
    // back the full rectangle.
    if (!shape || !shape->present)
        return;
    if (rects.empty()) {
        xcb_shape_mask(FConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, FWindow, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    std::vector<xcb_rectangle_t> xr;
    xr.reserve(rects.size());
    for (const TRect& r : rects)
        if (!r.IsEmpty())
            xr.push_back({static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top),
                          static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height())});
    xcb_shape_rectangles(FConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, FWindow,
                         0, 0, static_cast<uint32_t>(xr.size()), xr.data());
}

void TEarlyWindow::SetIcon(const TPixelBuffer& icon)
{
    // An empty icon sets nothing. The data is width, height, then the pixels row by row, as
    // _NET_WM_ICON lays them out.
    if (icon.Pixels.empty())
        return;
    std::vector<uint32_t> data;
    data.reserve(icon.Pixels.size() + 2);
    data.push_back(static_cast<uint32_t>(icon.Width));
    data.push_back(static_cast<uint32_t>(icon.Height));
    data.insert(data.end(), icon.Pixels.begin(), icon.Pixels.end());
    SetProperty(FConnection, FWindow, FIconAtom, XCB_ATOM_CARDINAL, 32, data.data(), data.size());
}

void TEarlyWindow::Show()
{
    xcb_map_window(FConnection, FWindow);
    Flush();
}

void TEarlyWindow::Put(const TPixelBuffer& source, const std::vector<TRect>& rects)
{
    // A request holds at most this many bytes (less its header).
    const size_t limit = static_cast<size_t>(xcb_get_maximum_request_length(FConnection)) * 4 - 32;
    std::vector<TPixel> packed;
    for (const TRect& r : rects) {
        const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
        // At least one row goes per request, even when a single row is over the limit.
        const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, limit / rowBytes));
        for (int y = r.Top; y < r.Bottom; y += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, r.Bottom - y);
            const TPixel* data = source.Row(y) + r.Left;
            // Rows narrower than the window are not one block: pack them.
            if (r.Width() != source.Width) {
                source.CopyRect({r.Left, y, r.Right, y + rows}, packed);
                data = packed.data();
            }
            xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc, static_cast<uint16_t>(r.Width()),
                          static_cast<uint16_t>(rows), static_cast<int16_t>(r.Left), static_cast<int16_t>(y), 0,
                          FDepth, static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                          reinterpret_cast<const uint8_t*>(data));
        }
    }
    Flush();
}

void TEarlyWindow::Sync()
{
    // The server answers GetInputFocus only after every earlier request is done; the reply itself
    // is freed unread.
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

bool TEarlyWindow::IsCloseRequest(const xcb_generic_event_t* event) const
{
    // The top bit of response_type marks an event sent by another client, as a window manager
    // sends WM_DELETE_WINDOW, so it is masked off before the type is compared.
    if (!event || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->window == FWindow && message->type == FProtocols && message->format == 32 &&
           message->data.data32[0] == FDeleteWindow;
}

void TEarlyWindow::Flush() { xcb_flush(FConnection); }

}  // namespace nuv
