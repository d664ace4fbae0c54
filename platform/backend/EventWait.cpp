/*
 * Implements the loop's wait as one poll over a self-pipe and the sources' descriptors. Quit
 * signals reach it through process-wide state: the handler sets a flag and writes to the catching
 * wait's pipe, and TakeQuit consumes the flag. Each Wait lets sources shorten the timeout,
 * rebuilds the poll list with the pipe first and each source's slice after it, tells sources of
 * readiness, and only then checks the pipe.
 */
#include "platform/backend/EventWait.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches the wait only through these: a flag, and the
// pipe's writing end of the wait that catches the signals.
volatile std::sig_atomic_t gQuitAsked = 0;
// Set by CatchQuitSignals and reset by the destructor; the handler writes only while it is not
// negative.
volatile int gWakeFd = -1;
// The handlers in place before CatchQuitSignals, in kQuitSignals' order, put back by the
// destructor.
struct sigaction gPrevious[std::size(kQuitSignals)];

void AskToQuit(int)
{
    // write may change errno under the code the signal interrupted, so it is saved and restored.
    const int saved = errno;
    gQuitAsked = 1;
    if (gWakeFd >= 0) {
        char byte = 1;
        // On a full pipe the non-blocking write fails, but the bytes already there still wake the
        // wait.
        [[maybe_unused]] ssize_t n = write(gWakeFd, &byte, 1);
    }
    errno = saved;
}

// The shorter of two waits, where negative is without limit.
int Shorter(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return std::min(a, b);
}

}  // namespace

TEventWait::TEventWait()
{
    // Non-blocking ends keep Wake from stalling on a full pipe and let Drain stop once the pipe is
    // empty; close-on-exec keeps them out of executed programs.
    if (pipe2(FPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw Exception("cannot create the loop's wake-up pipe");
}

TEventWait::~TEventWait()
{
    // Only the wait that caught the signals restores the earlier handlers and clears the shared
    // state.
    if (FCatching) {
        for (size_t i = 0; i < std::size(kQuitSignals); ++i)
            sigaction(kQuitSignals[i], &gPrevious[i], nullptr);
        gWakeFd = -1;
        gQuitAsked = 0;
    }
    close(FPipe[0]);
    close(FPipe[1]);
}

void TEventWait::Add(TSource source) { FSources.push_back(std::move(source)); }

void TEventWait::Add(std::string name, int fd, std::function<void()> ready)
{
    TSource source;
    source.Name = std::move(name);
    source.Watch = [fd](std::vector<pollfd>& fds) { fds.push_back({fd, POLLIN, 0}); };
    if (ready)
        source.Ready = [ready = std::move(ready)](const pollfd*, size_t) { ready(); };
    FSources.push_back(std::move(source));
}

void TEventWait::CatchQuitSignals()
{
    if (FCatching)
        return;
    FCatching = true;
    gQuitAsked = 0;
    gWakeFd = FPipe[1];
    struct sigaction action {};
    action.sa_handler = AskToQuit;
    sigemptyset(&action.sa_mask);
    // poll can still return EINTR; Wait retries it.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i)
        sigaction(kQuitSignals[i], &action, &gPrevious[i]);
}

bool TEventWait::TakeQuit()
{
    // A wait that never installed the handlers never consumes the flag.
    if (!FCatching || !gQuitAsked)
        return false;
    gQuitAsked = 0;
    return true;
}

void TEventWait::Wake()
{
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(FPipe[1], &byte, 1);
}

void TEventWait::Drain()
{
    char drain[64];
    while (read(FPipe[0], drain, sizeof drain) > 0) {
    }
}

TEventWait::TResult TEventWait::Wait(int timeoutMs)
{
    // Each Limit sees the timeout as already shortened by the sources before it. Asking 1000 with
    // limits 300 and -1 gives 300.
    for (const TSource& s : FSources)
        if (s.Limit)
            timeoutMs = Shorter(timeoutMs, s.Limit(timeoutMs));
    // Index 0 is always the wake-up pipe. FCounts records each source's slice so that results can
    // be handed back.
    FFds.assign(1, {FPipe[0], POLLIN, 0});
    FCounts.clear();
    for (const TSource& s : FSources) {
        const size_t before = FFds.size();
        if (s.Watch)
            s.Watch(FFds);
        FCounts.push_back(FFds.size() - before);
    }
    // A signal of another purpose interrupts poll: the wait goes on for
    // what is left of it.
    const int64_t deadline = timeoutMs < 0 ? -1 : GetTickCount64() + timeoutMs;
    int ready;
    for (;;) {
        int left = -1;
        // The time left is recomputed from the deadline on each retry, so interruptions never
        // lengthen the wait. It stops at 0, since poll would take a negative value as no limit.
        if (deadline >= 0)
            left = static_cast<int>(std::max<int64_t>(deadline - GetTickCount64(), 0));
        ready = poll(FFds.data(), FFds.size(), left);
        // Any other error leaves a negative result, which is reported as a timeout.
        if (ready >= 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    if (ready <= 0)
        return wrTimeout;
    size_t at = 1;
    bool input = false;
    for (size_t i = 0; i < FSources.size(); ++i) {
        const size_t n = FCounts[i];
        const bool any = std::any_of(FFds.begin() + static_cast<ptrdiff_t>(at),
                                     FFds.begin() + static_cast<ptrdiff_t>(at + n),
                                     [](const pollfd& p) { return p.revents != 0; });
        // Sources are told even when the pipe also fired, so their input is not lost on a wake.
        if (any && FSources[i].Ready)
            FSources[i].Ready(FFds.data() + at, n);
        input = input || any;
        at += n;
    }
    // A wake outranks input. Draining the pipe keeps the next poll from returning at once.
    if (FFds[0].revents & POLLIN) {
        Drain();
        return wrWoken;
    }
    return input ? wrInput : wrTimeout;
}

}  // namespace nuv
