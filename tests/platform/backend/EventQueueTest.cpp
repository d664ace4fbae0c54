// The loop's turn both desktops share: events handed out in order, a lost
// display ending the loop once, and a chore the wait was shortened for
// done when the wait ends, so that the loop sleeps again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/EventQueue.h"
#include "platform/backend/EventWait.h"
#include "platform/rtl/Clock.h"

namespace nuv::testing {
namespace {

TBackendEvent Key(int key)
{
    TBackendEvent e;
    e.Kind = beKeyDown;
    e.Key = key;
    return e;
}

// A display that sends what it is given, once, and may be lost.
struct TFakeDesktop {
    std::vector<TBackendEvent> ToSend;
    bool Lost = false;
    int Reads = 0;
    int Chores = 0;
    int IdleWaits = 0;
    TEventQueue* Queue = nullptr;

    TEventQueue::TDesktop Hooks()
    {
        return {[this] { return Lost; },
                [this] {
                    ++Reads;
                    for (auto& e : ToSend)
                        Queue->Push(e);
                    ToSend.clear();
                },
                [this](int64_t) { ++Chores; }, [this](bool idle) { IdleWaits += idle; }};
    }
};

TEST(EventQueue, HandsOutWhatThePeriodBroughtInOrderThenTimesOut)
{
    TEventWait wait;
    TFakeDesktop desktop;
    TEventQueue queue(wait, desktop.Hooks());
    desktop.Queue = &queue;
    queue.Push(Key(1));
    desktop.ToSend = {Key(2), Key(3)};
    std::vector<int> keys;
    TBackendEvent e;
    while (queue.Next(e, 0))
        keys.push_back(e.Key);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.ExitStatus(), 0);
    EXPECT_EQ(desktop.IdleWaits, 0) << "a wait with a time is no idle one";
}

TEST(EventQueue, ALostDisplayEndsTheLoopOnceWithStatusOne)
{
    TEventWait wait;
    TFakeDesktop desktop;
    TEventQueue queue(wait, desktop.Hooks());
    desktop.Queue = &queue;
    queue.Push(Key(7));
    desktop.Lost = true;
    TBackendEvent e;
    ASSERT_TRUE(queue.Next(e, -1));
    EXPECT_EQ(e.Key, 7) << "what came before the loss is handed out first";
    ASSERT_TRUE(queue.Next(e, -1));
    EXPECT_EQ(e.Kind, beQuit);
    EXPECT_EQ(queue.ExitStatus(), 1);
    EXPECT_FALSE(queue.Next(e, -1)) << "told once, and no wait on a display that is gone";
}

// A sound device closes a while after its last sound: its source shortens
// the wait to that time, and a chore closes it. Were the chore done only
// when the loop asks for the next event, a wait without limit would turn
// with no wait at all until some input came.
TEST(EventQueue, TheChoreAWaitWasShortenedForIsDoneWhenItEnds)
{
    TEventWait wait;
    const int64_t closeAt = GetTickCount64() + 30;
    bool open = true;
    wait.Add({"sound", nullptr, nullptr, [&](int timeoutMs) {
                  if (!open)
                      return timeoutMs;
                  const int left = static_cast<int>(std::max<int64_t>(closeAt - GetTickCount64(), 0));
                  return timeoutMs < 0 ? left : std::min(left, timeoutMs);
              }});
    TFakeDesktop desktop;
    TEventQueue::TDesktop hooks = desktop.Hooks();
    hooks.Chores = [&](int64_t now) {
        ++desktop.Chores;
        if (now >= closeAt)
            open = false;
    };
    TEventQueue queue(wait, hooks);
    desktop.Queue = &queue;
    TBackendEvent e;
    EXPECT_FALSE(queue.Next(e, 150));
    EXPECT_FALSE(open);
    EXPECT_LE(desktop.Reads, 4) << "the loop turned without waiting";
}

}  // namespace
}  // namespace nuv::testing
