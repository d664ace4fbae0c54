// Start, the screen, the scale of windows, sound and game controllers.
#include "platform/backend/wayland/WaylandBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/EventQueue.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlControllers.h"
#include "platform/backend/wayland/WaylandConnection.h"
#include "platform/backend/wayland/WaylandCursors.h"
#include "platform/backend/wayland/WaylandKeyboard.h"
#include "platform/backend/wayland/WaylandOutputs.h"
#include "platform/backend/wayland/WaylandPresent.h"
#include "platform/rtl/Clock.h"

namespace nuv {
namespace {

// The screen the forms place windows on. A Wayland window never learns
// where it is on the outputs, so the forms' screen is a virtual one, large
// enough that nothing they place in it (a menu at the pointer, a hint) is
// ever clamped or flipped there: the compositor keeps popups on the output
// (their positioners slide and flip them), and places toplevels itself.
constexpr TPoint kVirtualScreen{16384, 16384};

// How long the start waits for the compositor to show the first window: a
// window it does not show (on another workspace) gets no frame callbacks.
constexpr int kFirstFrameWaitMs = 250;

}  // namespace

TWaylandBackend::TWaylandBackend()
{
    FWl = std::make_unique<TWlConnection>();
    FWait = std::make_unique<TEventWait>();
    TEventQueue::TDesktop turn;
    turn.Lost = [this] { return FWl->Lost(); };
    turn.Read = [this] { ReadEvents(); };
    turn.Chores = [this](int64_t now) {
        FAudio->CloseIfIdle();
        FControllers->Update(now);
    };
    turn.BeforeWait = [this](bool) { FWl->Flush(); };
    FEvents = std::make_unique<TEventQueue>(*FWait, std::move(turn));
    FCursors = std::make_unique<TWlCursors>(*FWl);
    FKeyboard = std::make_unique<TWlKeyboard>(
        [this](wl_surface* surface) {
            TWindow* win = OfSurface(surface);
            return win ? win->Id : TNativeWindow{0};
        },
        [this](TBackendEvent e) { Push(std::move(e)); }, [this](uint32_t serial) { FInputSerial = serial; });
    FAudio = std::make_unique<TSdlAudio>([this] { Wake(); });
    FControllers = std::make_unique<TSdlControllers>([this](const TBackendEvent& e) { Push(e); });
    FWl->Outputs().SetOnChanged([this](wl_output* gone) { OutputsChanged(gone); });
    StartSeat();
    // The outputs' scales and the seat's devices, before the first window.
    FWl->Roundtrip();

    // The one wait: the compositor's connection, the key-repeat timer, the
    // game controllers, and the sound device's closing time.
    FWait->Add({"Wayland compositor",
                [this](std::vector<pollfd>& fds) {
                    fds.push_back({FWl->Fd(), static_cast<short>(POLLIN | (FWl->WantsWrite() ? POLLOUT : 0)), 0});
                },
                nullptr, nullptr});
    FWait->Add("key repeat", FKeyboard->RepeatFd(), [this] { FKeyboard->RepeatDue(); });
    FWait->Add({"game controllers", [this](std::vector<pollfd>& fds) { FControllers->AddFds(fds); },
                [this](const pollfd* fds, size_t n) { FControllers->Ready(fds, n); },
                [this](int timeoutMs) { return FControllers->ClampWait(timeoutMs, GetTickCount64()); }});
    FWait->Add({"sound", nullptr, nullptr, [this](int timeoutMs) { return FAudio->ClampWait(timeoutMs); }});
}

TWaylandBackend::~TWaylandBackend()
{
    FControllers.reset();
    FAudio.reset();
    FWindows.clear();
    FCursors.reset();
    FKeyboard.reset();
    StopSeat();
    FWl.reset();
}

// The keymap comes with the keyboard, before the first key; the game
// controllers are looked for once the first frame is out.
void TWaylandBackend::FirstFrameShown()
{
    Realize();
    FWl->Flush();
    AwaitFirstFrames();
    FControllers->Watch();
}

// A toplevel's first frame goes out with the compositor's first configure
// (the presenter commits it then), and is on the screen once its frame
// callback comes; a compositor may first ask for another configure (sway
// does, when it places the window). Until then the frame is not shown, and
// what the program put off until after it would hold it back: wait for it
// here, for a while. What else comes meanwhile is read and kept.
void TWaylandBackend::AwaitFirstFrames()
{
    auto waiting = [this] {
        for (auto& [id, win] : FWindows)
            if (win->Shown && win->Toplevel && !win->Presenter->FrameShown())
                return true;
        return false;
    };
    const int64_t end = Now() + kFirstFrameWaitMs;
    while (waiting() && !FWl->Lost()) {
        const int64_t left = end - Now();
        if (left <= 0 || FWait->Wait(static_cast<int>(left)) == TEventWait::wrWoken)
            return;
        ReadEvents();
        FWl->Flush();  // the answers to what was read (an acknowledged configure)
    }
}

bool TWaylandBackend::StartGameControllers() { return FControllers->Start(); }

int TWaylandBackend::ExitStatus() const { return FEvents->ExitStatus(); }

void TWaylandBackend::Push(TBackendEvent event) { FEvents->Push(std::move(event)); }

int64_t TWaylandBackend::Now() const { return GetTickCount64(); }

TAudioOutput* TWaylandBackend::Audio() { return FAudio.get(); }

TPoint TWaylandBackend::ScreenSize() { return kVirtualScreen; }

// The fractional scale where the compositor tells one (drawn at the next
// whole scale, brought down by the viewport), else the largest scale of
// the outputs the surface is on; before it is on any, the largest of all.
int TWaylandBackend::ScaleOf(const TWindow& win) const
{
    if (win.Viewport && win.Preferred120 > 0)
        return std::clamp((win.Preferred120 + 119) / 120, 1, 3);
    int scale = 0;
    for (wl_output* output : win.Outputs)
        scale = std::max(scale, FWl->Outputs().Scale(output));
    return std::clamp(scale > 0 ? scale : FWl->Outputs().LargestScale(), 1, 3);
}

void TWaylandBackend::ScaleChanged(TWindow& win)
{
    const int scale = ScaleOf(win);
    if (!win.Presenter || scale == win.Presenter->Scale())
        return;
    win.Presenter->SetScale(scale);
    if (FPointerWindow == win.Id)
        ShowCursor();
}

void TWaylandBackend::OutputsChanged(wl_output* gone)
{
    for (auto& [id, win] : FWindows) {
        if (gone)
            win->Outputs.erase(gone);
        ScaleChanged(*win);
    }
}

}  // namespace nuv
