// firstframe PROGRAM [ARGS...]: starts PROGRAM and prints, in milliseconds
// from the start, when its first top-level window was mapped and when the
// first drawing reached it, both read from the X server's own events
// (MapNotify, DamageNotify). Then it ends the program.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace {
double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstframe PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "firstframe: no display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "firstframe: the X server has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    auto t0 = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    std::set<Window> windows;
    std::set<Window> mapped;
    double mapMs = -1;
    double frameMs = -1;
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    while (frameMs < 0 && Since(t0) < 10000) {
        if (!XPending(dpy)) {
            poll(&pfd, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            // Track damage from creation on, so no early drawing is missed.
            windows.insert(e.xcreatewindow.window);
            XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (e.type == MapNotify && windows.count(e.xmap.window)) {
            mapped.insert(e.xmap.window);
            if (mapMs < 0)
                mapMs = Since(t0);
        } else if (e.type == damageEvent + XDamageNotify) {
            auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
            if (mapped.count(d->drawable))
                frameMs = Since(t0);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(dpy);
    if (frameMs < 0) {
        std::fprintf(stderr, "firstframe: no frame within 10 s\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", mapMs, frameMs);
    return 0;
}
