// The desktop backend reading a game controller: SDL's virtual pad,
// attached while the backend runs, reaches the loop as pad events, and its
// going away is told with how many pads are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "desktop/VirtualPad.h"
#include "platform/backend/x11/X11Backend.h"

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

}  // namespace
}  // namespace nuv::testing
