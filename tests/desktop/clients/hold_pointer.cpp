// A second X client that holds the pointer, as another program's drag or
// menu does: it grabs the pointer, prints "held" once the server has
// granted the grab, and keeps it until a signal ends it. The real-window
// tests start it to see what the game does without the pointer.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "hold_pointer: cannot open the X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, screens.data->root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (!held) {
        std::fprintf(stderr, "hold_pointer: the server refused the grab\n");
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    // The grab ends with the connection, when a signal ends the process.
    for (;;)
        pause();
}
