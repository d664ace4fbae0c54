// The desktop backend reading a game controller: SDL's virtual pad,
// attached while the backend runs, reaches the loop as pad events, and its
// going away is told with how many pads are left; SDL's controller
// subsystem stops when the last pad has gone.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/VirtualPad.h"
#include "platform/backend/sdl/SdlPads.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/rtl/Clock.h"
#include "support/ScratchDir.h"

namespace nuv::testing {
namespace {

class DesktopPads : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        Backend = std::make_unique<TX11Backend>();
        ASSERT_TRUE(Backend->StartGameControllers());
    }

    // The pad events within the time, the others passed over.
    std::vector<TBackendEvent> PadEvents(int ms)
    {
        std::vector<TBackendEvent> events;
        const int64_t until = Backend->Now() + ms;
        TBackendEvent e;
        for (int64_t left; (left = until - Backend->Now()) > 0;)
            if (Backend->NextEvent(e, static_cast<int>(left)) && e.Kind == bePad)
                events.push_back(e);
        return events;
    }

    std::unique_ptr<TX11Backend> Backend;
};

TEST_F(DesktopPads, APadAttachedWhileRunningIsReadAndItsGoingToldOnce)
{
    TVirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    std::vector<TBackendEvent> came = PadEvents(300);
    ASSERT_EQ(came.size(), 1u);
    EXPECT_EQ(came[0].Key, pcAdded);
    EXPECT_EQ(came[0].Value, 1);

    struct TPress {
        SDL_GameControllerButton Button;
        int Control;
    };
    for (TPress p : {TPress{SDL_CONTROLLER_BUTTON_A, pcA}, {SDL_CONTROLLER_BUTTON_B, pcB},
                     {SDL_CONTROLLER_BUTTON_X, pcX}, {SDL_CONTROLLER_BUTTON_Y, pcY},
                     {SDL_CONTROLLER_BUTTON_BACK, pcBack}, {SDL_CONTROLLER_BUTTON_START, pcStart},
                     {SDL_CONTROLLER_BUTTON_DPAD_UP, pcUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pcDown},
                     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pcLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pcRight}}) {
        pad.Button(p.Button, true);
        std::vector<TBackendEvent> down = PadEvents(60);
        pad.Button(p.Button, false);
        std::vector<TBackendEvent> up = PadEvents(60);
        ASSERT_EQ(down.size(), 1u) << p.Control;
        ASSERT_EQ(up.size(), 1u) << p.Control;
        EXPECT_EQ(down[0].Key, p.Control);
        EXPECT_EQ(down[0].Value, 1);
        EXPECT_EQ(down[0].Pad, came[0].Pad);
        EXPECT_EQ(up[0].Key, p.Control);
        EXPECT_EQ(up[0].Value, 0);
    }

    pad.StickX(-30000);
    std::vector<TBackendEvent> stick = PadEvents(60);
    ASSERT_FALSE(stick.empty());
    EXPECT_EQ(stick.back().Key, pcStickX);
    EXPECT_EQ(stick.back().Value, -30000);

    // Going, it lets go of what was held first (the stick comes back).
    pad.Detach();
    std::vector<TBackendEvent> went = PadEvents(300);
    ASSERT_FALSE(went.empty());
    EXPECT_EQ(went.back().Key, pcRemoved);
    EXPECT_EQ(went.back().Value, 0);
    EXPECT_EQ(std::count_if(went.begin(), went.end(), [](const TBackendEvent& e) { return e.Key == pcRemoved; }), 1);
}

// Runs the pads as the loop's wait does until done, for up to ms; false
// when it never was.
bool RunPads(TSdlPads& pads, const std::function<bool()>& done, int ms)
{
    const int64_t until = GetTickCount64() + ms;
    std::vector<pollfd> fds;
    while (!done()) {
        const int64_t now = GetTickCount64();
        if (now >= until)
            return false;
        fds.clear();
        pads.AddFds(fds);
        if (poll(fds.data(), fds.size(), pads.ClampWait(static_cast<int>(until - now), now)) > 0)
            pads.Ready(fds.data(), fds.size());
        pads.Update(GetTickCount64());
    }
    return true;
}

// A pad unplugged takes its device node with it: the device folder's
// change and the pad's going come together, and SDL's controller
// subsystem (some 40 libraries) stops all the same, once the folder has
// settled. The folder here is a stand-in for /dev/input, whose node is no
// pad's; the pad is SDL's virtual one.
TEST(DesktopPadsGoing, TheLastPadGoingWithItsDeviceNodeStopsSdl)
{
    TScratchDir input;
    WriteBytes(input.File("event7"), {});
    std::vector<TBackendEvent> events;
    TSdlPads pads([&](const TBackendEvent& e) { events.push_back(e); }, input.Path());
    pads.Watch();
    ASSERT_FALSE(pads.Running()) << "started without a pad";
    ASSERT_TRUE(pads.Start());
    TVirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    auto told = [&](int control) {
        return std::any_of(events.begin(), events.end(), [&](const TBackendEvent& e) { return e.Key == control; });
    };
    ASSERT_TRUE(RunPads(pads, [&] { return told(pcAdded); }, 1000));

    pad.Detach();
    std::filesystem::remove(input.File("event7"));
    EXPECT_TRUE(RunPads(pads, [&] { return !pads.Running(); }, TSdlPads::kSettleMs + 2000))
        << "SDL still runs with no pad";
    ASSERT_TRUE(told(pcRemoved));
    EXPECT_EQ(events.back().Key, pcRemoved);
    EXPECT_EQ(events.back().Value, 0);
}

}  // namespace
}  // namespace nuv::testing
