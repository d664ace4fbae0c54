// A second X client that holds the pointer, as another program's drag or
// menu does: it grabs the pointer, prints "held" once the server has
// granted the grab, and keeps it until a signal ends it. The real-window
// tests start it to see what the game does without the pointer.
//
// With --probe it lets the pointer go at once and only says by its exit
// status whether it could take it: the tests wait for that before an act
// that needs the pointer free (a menu), since a window manager may hold it
// for a moment after it starts or moves the focus.
//
// Another client (a window manager finishing its work) may hold the pointer
// when the grab is asked; the grab is asked again for up to five seconds
// before the helper gives up, saying so.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t Grab(xcb_connection_t* c, xcb_window_t root)
{
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    // A missing reply (the connection lost) counts as a refusal that lasts.
    const uint8_t status = reply ? reply->status : static_cast<uint8_t>(XCB_GRAB_STATUS_INVALID_TIME);
    std::free(reply);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool probe = argc > 1 && std::strcmp(argv[1], "--probe") == 0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "hold_pointer: cannot open the X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const auto heldElsewhere = [](uint8_t s) {
        return s == XCB_GRAB_STATUS_ALREADY_GRABBED || s == XCB_GRAB_STATUS_FROZEN;
    };
    uint8_t status = Grab(c, screens.data->root);
    for (int attempt = 0; !probe && attempt < 100 && heldElsewhere(status); ++attempt) {
        usleep(50000);
        status = Grab(c, screens.data->root);
    }
    if (status != XCB_GRAB_STATUS_SUCCESS) {
        if (!probe)
            std::fprintf(stderr, "hold_pointer: the server refused the grab (status %u)\n", status);
        return 1;
    }
    if (probe)
        return 0;
    std::puts("held");
    std::fflush(stdout);
    // The grab ends with the connection, when a signal ends the process.
    for (;;)
        pause();
}
