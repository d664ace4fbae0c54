#include "platform/backend/x11/X11Backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend/EventQueue.h"
#include "platform/backend/EventWait.h"
#include "platform/backend/ScaleFactor.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlControllers.h"
#include "platform/backend/x11/X11Connection.h"
#include "platform/backend/x11/X11Cursors.h"
#include "platform/backend/x11/X11Keyboard.h"
#include "platform/backend/x11/X11Present.h"
#include "platform/rtl/Clock.h"

namespace nuv {

TX11Backend::TX11Backend()
{
    FX = std::make_unique<TXConnection>();
    FWait = std::make_unique<TEventWait>();
    TEventQueue::TDesktop turn;
    turn.Lost = [this] { return FX->Lost(); };
    turn.Read = [this] { ReadEvents(); };
    turn.Chores = [this](int64_t now) {
        FAudio->CloseIfIdle();
        FControllers->Update(now);
    };
    turn.BeforeWait = [this](bool idle) {
        if (idle)
            FPresenter->Idle();  // nothing to do until input comes
        xcb_flush(FX->C());
    };
    FEvents = std::make_unique<TEventQueue>(*FWait, std::move(turn));
    FPresenter = std::make_unique<TXPresenter>(*FX);
    FKeyboard = std::make_unique<TXKeyboard>(FX->C());
    FCursors = std::make_unique<TXCursors>(FX->C(), FX->Screen());
    FAudio = std::make_unique<TSdlAudio>([this] { Wake(); });
    FControllers = std::make_unique<TSdlControllers>([this](const TBackendEvent& e) { Push(e); });
    FRootSize = {FX->Screen().width_in_pixels, FX->Screen().height_in_pixels};
    FShmCompletion = FPresenter->CompletionEvent();
    // The one wait: the server's connection, the game controllers and the
    // sound device's closing time.
    FWait->Add("X server", xcb_get_file_descriptor(FX->C()), nullptr);
    FWait->Add({"game controllers", [this](std::vector<pollfd>& fds) { FControllers->AddFds(fds); },
                [this](const pollfd* fds, size_t n) { FControllers->Ready(fds, n); },
                [this](int timeoutMs) { return FControllers->ClampWait(timeoutMs, GetTickCount64()); }});
    FWait->Add({"sound", nullptr, nullptr, [this](int timeoutMs) { return FAudio->ClampWait(timeoutMs); }});
    // The root's size changes with the screen's (RandR).
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(FX->C(), FX->Root(), XCB_CW_EVENT_MASK, &rootEvents);
    TScaleChoice scale = ChooseScale(std::getenv("NUVBRIKKO_SCALE"), FX->Resources(), std::getenv("GDK_SCALE"));
    if (!scale.Problem.empty())
        std::fprintf(stderr, "NUVBRK: %s\n", scale.Problem.c_str());
    // Nearest keeps the digits, boxes and one-pixel lines exact; a smooth
    // filter would soften them all to win a little on the skin's curves.
    FScale = TDisplayScale(scale.Factor, sfNearest);
}

TX11Backend::~TX11Backend()
{
    FControllers.reset();
    FAudio.reset();
    for (auto& [id, w] : FWindows)
        if (!w.Gone && !FX->Lost()) {
            w.Frame.reset();
            xcb_destroy_window(FX->C(), id);
        }
    FWindows.clear();
    FCursors.reset();
    FPresenter.reset();
    FKeyboard.reset();
    if (!FX->Lost())
        xcb_flush(FX->C());
}

// The keymap is read, and the game controllers looked for, once the first
// frame is out: keys pressed meanwhile wait in the connection's queue.
void TX11Backend::FirstFrameShown()
{
    FKeyboard->Start();
    xcb_flush(FX->C());
    FControllers->Watch();
}

bool TX11Backend::StartGameControllers() { return FControllers->Start(); }

bool TX11Backend::RedrawsText() const { return FScale.Factor() > 1; }

void TX11Backend::FitScale(TPoint logicalWindow)
{
    if (FScale.Factor() == 1 || !FWindows.empty())
        return;
    const TPoint area = FX->WorkArea();
    const int factor = LargestScaleThatFits(FScale.Factor(), logicalWindow, area);
    if (factor == FScale.Factor())
        return;
    std::fprintf(stderr, "NUVBRK: at scale %d the window would not fit the screen's %d x %d pixels; running at %d\n",
                 FScale.Factor(), area.X, area.Y, factor);
    FScale = TDisplayScale(factor, FScale.Filter());
}

int TX11Backend::ExitStatus() const { return FEvents->ExitStatus(); }

void TX11Backend::Push(TBackendEvent event) { FEvents->Push(std::move(event)); }

int64_t TX11Backend::Now() const { return GetTickCount64(); }

TAudioOutput* TX11Backend::Audio() { return FAudio.get(); }

TPoint TX11Backend::ScreenSize() { return FScale.ToLogical(FRootSize); }

}  // namespace nuv
