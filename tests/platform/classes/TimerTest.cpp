/*
 * Drives TTimer with a virtual clock that starts at 1000 and an 800 ms interval. Enabling starts a
 * period, and the timer ticks at each whole interval. Setting the same interval or enabled state
 * again keeps the running period, while a new interval restarts it. A disabled timer keeps an
 * interval set meanwhile, zero never ticks, and a handler may switch off its own timer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/VirtualClock.h"
#include "platform/classes/Timer.h"

using namespace nuv;

namespace {

struct TimerFixture : ::testing::Test {
    TVirtualClock clock{1000};
    TTimer timer{nullptr};
    std::vector<int64_t> ticks;

    void SetUp() override
    {
        // Switched off first so that each test's period begins with its own SetEnabled(true) at
        // 1000.
        timer.SetEnabled(false);
        timer.SetInterval(800);
        timer.SetOnTimer([this](TObject*) { ticks.push_back(clock.Now()); });
    }
};

}  // namespace

TEST_F(TimerFixture, TicksEveryIntervalWhileEnabled)
{
    timer.SetEnabled(true);
    clock.Advance(2500);
    // Enabled at 1000 and advanced to 3500: ticks at 1800, 2600 and 3400, while 4200 lies beyond.
    EXPECT_EQ(ticks, (std::vector<int64_t>{1800, 2600, 3400}));
}

TEST_F(TimerFixture, SettingTheSameValueKeepsThePeriod)
{
    timer.SetEnabled(true);
    clock.Advance(500);
    timer.SetInterval(800);
    timer.SetEnabled(true);
    clock.Advance(300);
    // The period from 1000 goes on, so the one tick falls at 1800, exactly where the clock stops.
    EXPECT_EQ(ticks, (std::vector<int64_t>{1800}));
}

TEST_F(TimerFixture, NewIntervalRestartsTheRunningPeriod)
{
    timer.SetEnabled(true);
    clock.Advance(500);
    timer.SetInterval(100);
    clock.Advance(250);
    // The new 100 ms period starts at 1500, the time of the change: ticks at 1600 and 1700, and
    // the clock stops at 1750.
    EXPECT_EQ(ticks, (std::vector<int64_t>{1600, 1700}));
}

TEST_F(TimerFixture, SwitchedOffTimerKeepsItsInterval)
{
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    timer.SetInterval(1);
    clock.Advance(100);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(timer.Interval(), 1u);
    timer.SetEnabled(true);
    clock.Advance(3);
    // The interval of 1, set while off, applies once enabled: three milliseconds give three ticks.
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerFixture, IntervalZeroNeverTicks)
{
    timer.SetInterval(0);
    timer.SetEnabled(true);
    clock.Advance(10000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerFixture, HandlerMayStopItsOwnTimer)
{
    timer.SetOnTimer([this](TObject*) {
        ticks.push_back(clock.Now());
        timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    clock.Advance(5000);
    EXPECT_EQ(ticks.size(), 1u);
}
