// The desktop backend reading a game controller: SDL's virtual controller,
// attached while the backend runs, reaches the loop as controller events, and its
// going away is told with how many controllers are left; SDL's controller
// subsystem stops when the last controller has gone.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/VirtualController.h"
#include "platform/backend/sdl/SdlControllers.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/rtl/Clock.h"
#include "support/ScratchDir.h"

namespace nuv::testing {
namespace {

class DesktopControllers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        Backend = std::make_unique<TX11Backend>();
        ASSERT_TRUE(Backend->StartGameControllers());
    }

    // The controller events within the time, the others passed over.
    std::vector<TBackendEvent> ControllerEvents(int ms)
    {
        std::vector<TBackendEvent> events;
        const int64_t until = Backend->Now() + ms;
        TBackendEvent e;
        for (int64_t left; (left = until - Backend->Now()) > 0;)
            if (Backend->NextEvent(e, static_cast<int>(left)) &&
                (e.Kind == beController || e.Kind == beControllerAdded || e.Kind == beControllerRemoved))
                events.push_back(e);
        return events;
    }

    std::unique_ptr<TX11Backend> Backend;
};

TEST_F(DesktopControllers, AControllerAttachedWhileRunningIsReadAndItsGoingToldOnce)
{
    TVirtualController controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    std::vector<TBackendEvent> came = ControllerEvents(300);
    ASSERT_EQ(came.size(), 1u);
    EXPECT_EQ(came[0].Kind, beControllerAdded);
    EXPECT_EQ(came[0].Value, 1);

    struct TPress {
        SDL_GameControllerButton Button;
        int Control;
    };
    for (TPress p : {TPress{SDL_CONTROLLER_BUTTON_A, ciA}, {SDL_CONTROLLER_BUTTON_B, ciB},
                     {SDL_CONTROLLER_BUTTON_X, ciX}, {SDL_CONTROLLER_BUTTON_Y, ciY},
                     {SDL_CONTROLLER_BUTTON_BACK, ciBack}, {SDL_CONTROLLER_BUTTON_START, ciStart},
                     {SDL_CONTROLLER_BUTTON_DPAD_UP, ciUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ciDown},
                     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ciLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ciRight}}) {
        controller.Button(p.Button, true);
        std::vector<TBackendEvent> down = ControllerEvents(60);
        controller.Button(p.Button, false);
        std::vector<TBackendEvent> up = ControllerEvents(60);
        ASSERT_EQ(down.size(), 1u) << p.Control;
        ASSERT_EQ(up.size(), 1u) << p.Control;
        EXPECT_EQ(down[0].Key, p.Control);
        EXPECT_EQ(down[0].Value, 1);
        EXPECT_EQ(down[0].Controller, came[0].Controller);
        EXPECT_EQ(up[0].Key, p.Control);
        EXPECT_EQ(up[0].Value, 0);
    }

    controller.StickX(-30000);
    std::vector<TBackendEvent> stick = ControllerEvents(60);
    ASSERT_FALSE(stick.empty());
    EXPECT_EQ(stick.back().Key, ciStickX);
    EXPECT_EQ(stick.back().Value, -30000);

    // Going, it lets go of what was held first (the stick comes back).
    controller.Detach();
    std::vector<TBackendEvent> went = ControllerEvents(300);
    ASSERT_FALSE(went.empty());
    EXPECT_EQ(went.back().Kind, beControllerRemoved);
    EXPECT_EQ(went.back().Value, 0);
    EXPECT_EQ(std::count_if(went.begin(), went.end(), [](const TBackendEvent& e) { return e.Kind == beControllerRemoved; }), 1);
}

// Runs the controllers as the loop's wait does until done, for up to ms; false
// when it never was.
bool RunControllers(TSdlControllers& controllers, const std::function<bool()>& done, int ms)
{
    const int64_t until = GetTickCount64() + ms;
    std::vector<pollfd> fds;
    while (!done()) {
        const int64_t now = GetTickCount64();
        if (now >= until)
            return false;
        fds.clear();
        controllers.AddFds(fds);
        if (poll(fds.data(), fds.size(), controllers.ClampWait(static_cast<int>(until - now), now)) > 0)
            controllers.Ready(fds.data(), fds.size());
        controllers.Update(GetTickCount64());
    }
    return true;
}

// A controller unplugged takes its device node with it: the device folder's
// change and the controller's going come together, and SDL's controller
// subsystem (some 40 libraries) stops all the same, once the folder has
// settled. The folder here is a stand-in for /dev/input, whose node is no
// controller's; the controller is SDL's virtual one.
TEST(DesktopControllersGoing, TheLastControllerGoingWithItsDeviceNodeStopsSdl)
{
    TScratchDir input;
    WriteBytes(input.File("event7"), {});
    std::vector<TBackendEvent> events;
    TSdlControllers controllers([&](const TBackendEvent& e) { events.push_back(e); }, input.Path());
    controllers.Watch();
    ASSERT_FALSE(controllers.Running()) << "started without a controller";
    ASSERT_TRUE(controllers.Start());
    TVirtualController controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    auto told = [&](TBackendEventKind kind) {
        return std::any_of(events.begin(), events.end(), [&](const TBackendEvent& e) { return e.Kind == kind; });
    };
    ASSERT_TRUE(RunControllers(controllers, [&] { return told(beControllerAdded); }, 1000));

    controller.Detach();
    std::filesystem::remove(input.File("event7"));
    EXPECT_TRUE(RunControllers(controllers, [&] { return !controllers.Running(); }, TSdlControllers::kSettleMs + 2000))
        << "SDL still runs with no controller";
    ASSERT_TRUE(told(beControllerRemoved));
    EXPECT_EQ(events.back().Kind, beControllerRemoved);
    EXPECT_EQ(events.back().Value, 0);
}

}  // namespace
}  // namespace nuv::testing
