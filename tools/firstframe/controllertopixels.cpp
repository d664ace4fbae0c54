// controllertopixels [PRESSES]: the game, run in this process on the X display
// with SDL's virtual game controller attached, starts a game and presses
// the D-pad left and right in turn; it prints, in milliseconds, the median
// time from each press to the first drawing the X server reports on the
// main window (DamageNotify, read on a connection of its own), and how
// many presses drew nothing before the next. Then, the game paused and the
// controller resting, it counts the process's wake-ups (voluntary context
// switches, all threads) over 10 s and prints them too. A controller made
// by a program outside cannot reach the game without a device of the
// system's, which a test machine seldom has: so the game comes to the
// controller.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "platform/backend/sdl/SdlControllers.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"

// Xlib last: its macros (None, Bool, ...) must not reach the game's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {
using TClock = std::chrono::steady_clock;

// Pressed on the loop's thread, seen drawn on the watcher's.
std::atomic<int64_t> gPressedAt{0};  // steady clock, microseconds; 0: nothing pending
std::atomic<bool> gDone{false};
std::vector<double> gTimes;
int gMissed = 0;

int64_t Micros() { return std::chrono::duration_cast<std::chrono::microseconds>(TClock::now().time_since_epoch()).count(); }

// Watches the window's drawing until gDone; each first drawing after a press
// counts for it.
void WatchDamage(unsigned long window)
{
    Display* dpy = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    if (!dpy || !XDamageQueryExtension(dpy, &event, &error))
        return;
    Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
    XFlush(dpy);
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    while (!gDone) {
        if (!XPending(dpy)) {
            poll(&pfd, 1, 5);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type != event + XDamageNotify)
            continue;
        XDamageSubtract(dpy, damage, None, None);
        if (int64_t at = gPressedAt.exchange(0))
            gTimes.push_back((Micros() - at) / 1000.0);
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
}

// Voluntary context switches of all the process's threads: each is a wait.
long Waits()
{
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace nuv;
    const int presses = argc > 1 ? std::atoi(argv[1]) : 40;
    auto owned = std::make_unique<TX11Backend>();
    TX11Backend* backend = owned.get();
    TApplication application(std::move(owned));
    Application->CreateForm(FNUVBRK);
    Application->CreateForm(FHighScore);
    Application->CreateForm(FHighScoreNum);
    if (!backend->StartGameControllers()) {
        std::fprintf(stderr, "controllertopixels: no SDL to make a game controller with\n");
        return 1;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "controllertopixels";
    SDL_Joystick* controller = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
    if (!controller) {
        std::fprintf(stderr, "controllertopixels: %s\n", SDL_GetError());
        return 1;
    }

    // Every 150 ms: release what is down, then press the other way; the
    // figure moves and the board is drawn again. A new game when one ends.
    std::thread watcher;
    int done = 0;
    int step = 0;
    long waits = 0;
    TTimer rest(nullptr);
    rest.SetEnabled(false);
    rest.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (rest.Interval() != 10000) {
            waits = Waits();
            rest.SetInterval(10000);
            return;
        }
        waits = Waits() - waits;
        Application->Terminate();
    }));
    TTimer timer(nullptr);
    timer.SetInterval(150);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (!watcher.joinable()) {
            watcher = std::thread(WatchDamage, static_cast<unsigned long>(FNUVBRK->NativeWindow()));
            return;
        }
        const auto button = step % 2 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        if (step++ % 2 == 0 && FNUVBRK->NuvBrikko->Stopped())
            FNUVBRK->NuvImageButtonNewClick(nullptr);
        SDL_JoystickSetVirtualButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
        SDL_JoystickSetVirtualButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
        if (gPressedAt.exchange(0))
            ++gMissed;
        if (done++ == presses) {
            // The controller rests and the game waits: past the controller's time in use, then 10 s counted.
            gDone = true;
            watcher.join();
            timer.SetEnabled(false);
            FNUVBRK->NuvImageButtonPauseClick(nullptr);
            rest.SetInterval(TSdlControllers::kInUseMs + 1000);
            rest.SetEnabled(true);
            return;
        }
        gPressedAt = Micros();
        SDL_JoystickSetVirtualButton(controller, button, 1);
    }));
    Application->Run();
    if (watcher.joinable())
        watcher.join();
    SDL_JoystickClose(controller);
    std::sort(gTimes.begin(), gTimes.end());
    const double median = gTimes.empty() ? -1 : gTimes[gTimes.size() / 2];
    std::printf("%.2f %d %ld\n", median, gMissed, waits);
    return 0;
}
