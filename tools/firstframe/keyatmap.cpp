// keyatmap KEY PROGRAM [ARGS...]: becomes PROGRAM (same process, so the
// caller's $! is the program), leaving behind a watcher that presses and
// releases KEY (a keysym name such as Escape) through XTest at the first
// moment PROGRAM's top-level window can take keys: at its first map when
// keys go where the pointer is (no window manager), else when the window
// manager gives it the focus after mapping it. Either may come before the
// program has painted the window or seen it shown. The watcher prints
// "KEY at the map|focus of WINDOW" on standard output when it has sent the
// key; without such a moment within 10 s it says why on standard error.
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

// Watches the root window until a window of the program is mapped and can
// take keys, then sends the key.
class TWatcher {
public:
    TWatcher(Display* dpy, unsigned long program, KeyCode key, const char* keyName)
        : FDisplay(dpy), FRoot(DefaultRootWindow(dpy)), FPidAtom(XInternAtom(dpy, "_NET_WM_PID", False)),
          FProgram(program), FKey(key), FKeyName(keyName)
    {
    }

    int Run()
    {
        pollfd pfd{ConnectionNumber(FDisplay), POLLIN, 0};
        const auto deadline = TClock::now() + std::chrono::seconds(10);
        while (!FSent && TClock::now() < deadline) {
            if (!XPending(FDisplay)) {
                poll(&pfd, 1, 100);
                continue;
            }
            XEvent e;
            XNextEvent(FDisplay, &e);
            Handle(e);
        }
        if (FSent)
            return 0;
        if (FMapped != None)
            std::fprintf(stderr, "keyatmap: window 0x%lx of process %lu was mapped, but not given the focus in 10 s\n",
                         FMapped, FProgram);
        else
            std::fprintf(stderr, "keyatmap: no window of process %lu was mapped within 10 s\n", FProgram);
        return 1;
    }

private:
    Display* FDisplay;
    Window FRoot;
    Atom FPidAtom;
    unsigned long FProgram;
    KeyCode FKey;
    const char* FKeyName;
    std::set<Window> FCandidates;  // top-level windows whose pid is not known yet
    std::set<Window> FOurs;
    Window FMapped = None;  // ours, mapped while the focus was elsewhere
    bool FSent = false;

    bool Ours(Window w)
    {
        if (FOurs.count(w))
            return true;
        if (!FCandidates.count(w) || WindowPid(FDisplay, w, FPidAtom) != FProgram)
            return false;
        FCandidates.erase(w);
        FOurs.insert(w);
        return true;
    }

    void Handle(const XEvent& e)
    {
        if (e.type == CreateNotify && e.xcreatewindow.parent == FRoot) {
            // A window manager reparents the window into a frame before
            // mapping it: only the window's own events follow it there.
            Window w = e.xcreatewindow.window;
            XSelectInput(FDisplay, w, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
            FCandidates.insert(w);
            // Mapped before we listened (we were slow to hear of it): now is
            // the first moment we can tell.
            XWindowAttributes a;
            if (XGetWindowAttributes(FDisplay, w, &a) && a.map_state != IsUnmapped && Ours(w))
                Mapped(w);
        } else if (e.type == PropertyNotify && e.xproperty.atom == FPidAtom) {
            Ours(e.xproperty.window);
        } else if (e.type == MapNotify && FMapped == None && Ours(e.xmap.window)) {
            Mapped(e.xmap.window);
        } else if (e.type == FocusIn && e.xfocus.window == FMapped && e.xfocus.detail != NotifyPointer) {
            Send("focus", FMapped);
        } else if (e.type == DestroyNotify) {
            FCandidates.erase(e.xdestroywindow.window);
            FOurs.erase(e.xdestroywindow.window);
        }
    }

    void Mapped(Window w)
    {
        // Without a window manager keys follow the pointer (or were given
        // to this window); with one, the window waits for the focus the
        // manager gives it next.
        Window focus = None;
        int revert = 0;
        XGetInputFocus(FDisplay, &focus, &revert);
        if (focus == PointerRoot || focus == FRoot || focus == w)
            Send("map", w);
        else
            FMapped = w;
    }

    void Send(const char* moment, Window w)
    {
        XTestFakeKeyEvent(FDisplay, FKey, True, CurrentTime);
        XTestFakeKeyEvent(FDisplay, FKey, False, CurrentTime);
        XSync(FDisplay, False);
        std::printf("%s at the %s of 0x%lx\n", FKeyName, moment, w);
        FSent = true;
    }
};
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
        int status = TWatcher(dpy, program, key, argv[1]).Run();
        std::fflush(stdout);
        _exit(status);
    }
    waitpid(child, nullptr, 0);
    execvp(argv[2], argv + 2);
    std::perror("keyatmap: exec");
    return 127;
}
