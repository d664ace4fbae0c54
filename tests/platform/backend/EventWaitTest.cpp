// The loop's one wait: input on a source's descriptor, a wake from another
// thread, a source's limit, and the quit signals it owns while it lives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/EventWait.h"

namespace nuv::testing {
namespace {

// The read end Fd[0] is what a source hands the wait, and Put writes one byte to Fd[1]; the byte
// is never read back, so the read end stays ready until the pipe is closed.
struct TPipe {
    int Fd[2] = {-1, -1};
    TPipe() { EXPECT_EQ(pipe(Fd), 0); }
    ~TPipe()
    {
        close(Fd[0]);
        close(Fd[1]);
    }
    void Put() const { ASSERT_EQ(write(Fd[1], "x", 1), 1); }
};

TEST(EventWait, TellsOnlyTheSourcesWithInputWhichOfTheirDescriptorsHadIt)
{
    TEventWait wait;
    TPipe quiet, busy, second;
    std::vector<std::string> told;
    // No byte ever reaches quiet's pipe, so its callback must not run and told can hold only
    // busy's report.
    wait.Add("quiet", quiet.Fd[0], [&] { told.push_back("quiet"); });
    // A source of several descriptors hears of them in the order it gave.
    wait.Add({"busy",
              [&](std::vector<pollfd>& fds) {
                  fds.push_back({busy.Fd[0], POLLIN, 0});
                  fds.push_back({second.Fd[0], POLLIN, 0});
              },
              [&](const pollfd* fds, size_t n) {
                  ASSERT_EQ(n, 2u);
                  // Each descriptor is reported as 1 or 0 for POLLIN in the order they were
                  // pushed, so "busy:01" means the first pipe had nothing and the second had
                  // input.
                  told.push_back(std::string("busy:") + ((fds[0].revents & POLLIN) ? "1" : "0") +
                                 ((fds[1].revents & POLLIN) ? "1" : "0"));
              },
              nullptr});
    // Only the second of busy's two descriptors gets input.
    second.Put();
    EXPECT_EQ(wait.Wait(-1), TEventWait::wrInput);
    EXPECT_EQ(told, std::vector<std::string>{"busy:01"});
    told.clear();
    // The byte stays unread, so even a wait of zero finds the descriptor ready and the source is
    // told again.
    EXPECT_EQ(wait.Wait(0), TEventWait::wrInput) << "input not read stays";
    EXPECT_EQ(told, std::vector<std::string>{"busy:01"});
}

TEST(EventWait, AWakeFromAnotherThreadEndsAWaitWithoutLimit)
{
    TEventWait wait;
    TPipe never;
    wait.Add("never", never.Fd[0], nullptr);
    // The wake may land before Wait begins, and the wait without limit must still end as woken, so
    // a wake given early is kept for the next wait.
    std::thread waker([&] { wait.Wake(); });
    EXPECT_EQ(wait.Wait(-1), TEventWait::wrWoken);
    waker.join();
    // The wake is used up: the next wait times out.
    EXPECT_EQ(wait.Wait(0), TEventWait::wrTimeout);
}

TEST(EventWait, ASourcesLimitShortensTheWait)
{
    TEventWait wait;
    int asked = -2;
    // The last callable gets the timeout the wait would use and returns the one to use; returning
    // 0 makes a wait without limit end at once as a timeout.
    wait.Add({"sound", nullptr, nullptr, [&](int timeoutMs) {
                  asked = timeoutMs;
                  return 0;
              }});
    EXPECT_EQ(wait.Wait(-1), TEventWait::wrTimeout);
    // The source sees -1, the wait's "no limit", unchanged.
    EXPECT_EQ(asked, -1);
}

// Counted by the test's own hangup handler; a handler may write only a volatile sig_atomic_t.
volatile std::sig_atomic_t gHangups = 0;

TEST(EventWait, OwnsTheQuitSignalsUntilItGoesAndGivesThemBack)
{
    // A hangup handler is installed and all three dispositions saved, so it can be checked that
    // the wait gives them back.
    struct sigaction before {};
    before.sa_handler = [](int) { gHangups = gHangups + 1; };
    sigemptyset(&before.sa_mask);
    struct sigaction saved[3];
    sigaction(SIGHUP, &before, &saved[0]);
    sigaction(SIGTERM, nullptr, &saved[1]);
    sigaction(SIGINT, nullptr, &saved[2]);
    {
        TEventWait wait;
        EXPECT_FALSE(wait.TakeQuit());
        wait.CatchQuitSignals();
        // Each quit signal, raised in turn, must end a wait without limit as a wake and set the
        // quit flag exactly once.
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            raise(signal);
            EXPECT_EQ(wait.Wait(-1), TEventWait::wrWoken) << signal;
            EXPECT_TRUE(wait.TakeQuit()) << signal;
            EXPECT_FALSE(wait.TakeQuit()) << "told once";
        }
        // While the wait lived, the hangup never reached the handler installed before it.
        EXPECT_EQ(gHangups, 0);
    }
    raise(SIGHUP);
    EXPECT_EQ(gHangups, 1) << "the handler before it is back";
    struct sigaction term {};
    sigaction(SIGTERM, nullptr, &term);
    EXPECT_EQ(term.sa_handler, saved[1].sa_handler);
    // The process's first hangup disposition is put back for the tests that follow.
    sigaction(SIGHUP, &saved[0], nullptr);
}

}  // namespace
}  // namespace nuv::testing
