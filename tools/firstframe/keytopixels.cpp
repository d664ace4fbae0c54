// keytopixels WINDOW [PRESSES]: presses Left and Right in turn through XTest
// and prints, in milliseconds, the median time from each key press to the
// first drawing the X server reports on WINDOW (DamageNotify), then how many
// presses drew nothing within 250 ms.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;

double Since(TClock::time_point t0) { return std::chrono::duration<double, std::milli>(TClock::now() - t0).count(); }

// Waits for the next damage on the window; the time it came, or -1 after timeoutMs.
double WaitForDamage(Display* dpy, int damageEvent, Damage damage, TClock::time_point t0, double timeoutMs)
{
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    while (Since(t0) < timeoutMs) {
        if (!XPending(dpy)) {
            poll(&pfd, 1, 1);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == damageEvent + XDamageNotify) {
            double at = Since(t0);
            XDamageSubtract(dpy, damage, None, None);
            return at;
        }
    }
    return -1;
}

void Key(Display* dpy, KeyCode code, bool down)
{
    XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
    XFlush(dpy);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: keytopixels WINDOW [PRESSES]\n");
        return 2;
    }
    Window window = std::strtoul(argv[1], nullptr, 0);
    int presses = argc > 2 ? std::atoi(argv[2]) : 40;
    Display* dpy = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    int xtest[4];
    if (!dpy || !XDamageQueryExtension(dpy, &damageEvent, &damageError)
        || !XTestQueryExtension(dpy, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "keytopixels: no display with DAMAGE and XTEST\n");
        return 2;
    }
    Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
    const KeyCode keys[] = {XKeysymToKeycode(dpy, XK_Left), XKeysymToKeycode(dpy, XK_Right)};
    std::vector<double> times;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        // Let earlier drawing (and any fall tick) settle, then start clean.
        WaitForDamage(dpy, damageEvent, damage, TClock::now(), 60);
        XDamageSubtract(dpy, damage, None, None);
        XSync(dpy, False);
        auto t0 = TClock::now();
        Key(dpy, keys[i % 2], true);
        double at = WaitForDamage(dpy, damageEvent, damage, t0, 250);
        Key(dpy, keys[i % 2], false);
        if (at < 0)
            ++missed;
        else
            times.push_back(at);
    }
    XCloseDisplay(dpy);
    if (times.empty()) {
        std::fprintf(stderr, "keytopixels: no press drew anything\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%.2f %d\n", median, missed);
    return 0;
}
