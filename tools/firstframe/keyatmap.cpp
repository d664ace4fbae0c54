// keyatmap KEY PROGRAM [ARGS...]: becomes PROGRAM (same process, so the
// caller's $! is the program), leaving behind a watcher that presses and
// releases KEY (a keysym name such as Escape) through XTest at the first
// moment PROGRAM's top-level window can take keys: at its first map when
// keys go where the pointer is (no window manager), else when the window
// manager gives it the focus after mapping it. Either may come before the
// program has painted the window or seen it shown. The watcher prints
// "KEY at the map|focus of WINDOW" on standard output when it has sent the
// key; without such a moment within 10 s it says so on standard error.
// The program's windows are the top-level ones whose _NET_WM_PID is its pid.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
using TClock = std::chrono::steady_clock;

// The window's _NET_WM_PID, or 0 while it has none.
unsigned long WindowPid(Display* dpy, Window w, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return pid;
}

// A window gone between our hearing of it and asking about it is no error.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void SendKey(Display* dpy, KeyCode key, const char* keyName, const char* moment, Window w)
{
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
    XSync(dpy, False);
    std::printf("%s at the %s of 0x%lx\n", keyName, moment, w);
}

// Watches the root window until a window of the program is mapped and can
// take keys, then sends the key.
int Watch(Display* dpy, unsigned long program, KeyCode key, const char* keyName)
{
    Window root = DefaultRootWindow(dpy);
    Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    std::set<Window> candidates;  // top-level windows whose pid is not known yet
    std::set<Window> ours;
    Window mapped = None;  // ours, mapped while the focus was elsewhere
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    const auto deadline = TClock::now() + std::chrono::seconds(10);
    while (TClock::now() < deadline) {
        if (!XPending(dpy)) {
            poll(&pfd, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            // A window manager reparents the window into a frame before
            // mapping it: only the window's own events follow it there.
            Window w = e.xcreatewindow.window;
            XSelectInput(dpy, w, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
            if (WindowPid(dpy, w, pidAtom) == program)
                ours.insert(w);
            else
                candidates.insert(w);
        } else if (e.type == PropertyNotify && e.xproperty.atom == pidAtom && candidates.count(e.xproperty.window)) {
            if (WindowPid(dpy, e.xproperty.window, pidAtom) == program) {
                candidates.erase(e.xproperty.window);
                ours.insert(e.xproperty.window);
            }
        } else if (e.type == MapNotify && mapped == None) {
            Window w = e.xmap.window;
            if (!ours.count(w) && !(candidates.count(w) && WindowPid(dpy, w, pidAtom) == program))
                continue;
            // Without a window manager keys follow the pointer (or were
            // given to this window); with one, the window waits for the
            // focus the manager gives it next.
            Window focus = None;
            int revert = 0;
            XGetInputFocus(dpy, &focus, &revert);
            if (focus == PointerRoot || focus == root || focus == w) {
                SendKey(dpy, key, keyName, "map", w);
                return 0;
            }
            mapped = w;
        } else if (e.type == FocusIn && e.xfocus.window == mapped && e.xfocus.detail != NotifyPointer) {
            SendKey(dpy, key, keyName, "focus", mapped);
            return 0;
        } else if (e.type == DestroyNotify) {
            candidates.erase(e.xdestroywindow.window);
            ours.erase(e.xdestroywindow.window);
        }
    }
    std::fprintf(stderr, "keyatmap: no window of process %lu took keys within 10 s\n", program);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: keyatmap KEY PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    int xtest[4];
    if (!dpy || !XTestQueryExtension(dpy, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "keyatmap: no display with XTEST\n");
        return 2;
    }
    KeySym keysym = XStringToKeysym(argv[1]);
    KeyCode key = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
    if (!key) {
        std::fprintf(stderr, "keyatmap: no key %s on this display\n", argv[1]);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    // A focus of None, left by an earlier program that ended with the
    // focus, drops every key; a display without a window manager starts
    // with keys following the pointer.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None)
        XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    // Listening starts before the program does, so no window escapes us.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    // The watcher is a grandchild, so the program never has a child of ours to reap.
    const unsigned long program = static_cast<unsigned long>(getpid());
    pid_t child = fork();
    if (child < 0) {
        std::perror("keyatmap: fork");
        return 2;
    }
    if (child == 0) {
        pid_t watcher = fork();
        if (watcher != 0)
            _exit(watcher < 0 ? 1 : 0);
        int status = Watch(dpy, program, key, argv[1]);
        std::fflush(stdout);
        _exit(status);
    }
    waitpid(child, nullptr, 0);
    execvp(argv[2], argv + 2);
    std::perror("keyatmap: exec");
    return 127;
}
