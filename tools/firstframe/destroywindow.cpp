// Destroys a window from another client, as a buggy or hostile program or
// a session tool may: X allows any client to destroy any window, and the
// client that made it learns only from the DestroyNotify that follows.
//   destroywindow WINDOW-ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool failed = false;

int NoteError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: destroywindow WINDOW-ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "destroywindow: no X display\n");
        return 1;
    }
    // A window already gone is an error to report, not a reason to end
    // with Xlib's message.
    XSetErrorHandler(NoteError);
    XDestroyWindow(display, std::strtoul(argv[1], nullptr, 0));
    XSync(display, False);
    XCloseDisplay(display);
    if (failed)
        std::fprintf(stderr, "destroywindow: no window %s\n", argv[1]);
    return failed ? 1 : 0;
}
