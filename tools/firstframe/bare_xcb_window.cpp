// The lowest floor for start-up figures: one xcb connection, a 460 x 425
// window (or the width and height given), mapped and filled with one put,
// then waiting for events; nothing else.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const uint16_t width = static_cast<uint16_t>(argc == 3 ? std::atoi(argv[1]) : 460);
    const uint16_t height = static_cast<uint16_t>(argc == 3 ? std::atoi(argv[2]) : 425);
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    // Rows in puts that stay within the core protocol's request size.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFF0F0F0u);
    const int rowsPerPut = std::max(1, (262144 - 24) / (width * 4));
    for (int y = 0; y < height; y += rowsPerPut) {
        const int rows = std::min(rowsPerPut, height - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, width, static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(y), 0, screen->root_depth, static_cast<uint32_t>(width * rows * 4),
                      reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<size_t>(y) * width));
    }
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c))
        std::free(e);
    xcb_disconnect(c);
    return 0;
}
