#pragma once
// TEventWait: the message loop's one wait, shared by the desktop backends.
// It sleeps in one poll on the descriptors of named sources (the display's
// connection, a key-repeat timer, game controllers) and a wake-up pipe,
// for no longer than any source allows (a sound device that is to close),
// and it owns the quit signals: SIGINT, SIGTERM and SIGHUP, once caught,
// wake the wait and are reported as one request to end, so the program
// ends through its own path. What it replaced of their handling goes back
// when it is destroyed.
#include <poll.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nuv {

class TEventWait {
public:
    // What a source is to the wait; every part may be left empty.
    struct TSource {
        std::string Name;
        // Adds the descriptors to watch this time (they may change between waits).
        std::function<void(std::vector<pollfd>&)> Watch;
        // Told of the descriptors Watch gave, in its order, with their revents,
        // when any of them had something.
        std::function<void(const pollfd* fds, size_t count)> Ready;
        // The wait, shortened to when the source needs the loop (negative:
        // without limit), given the wait asked so far.
        std::function<int(int timeoutMs)> Limit;
    };

    enum TResult {
        wrTimeout,  // the time was up
        wrInput,    // a source had input (its Ready was told)
        wrWoken,    // Wake was called, or a quit signal came
    };

    // Raises Exception when no wake-up pipe can be made.
    TEventWait();
    ~TEventWait();
    TEventWait(const TEventWait&) = delete;
    TEventWait& operator=(const TEventWait&) = delete;

    void Add(TSource source);
    // One descriptor watched for input whenever the loop waits.
    void Add(std::string name, int fd, std::function<void()> ready);
    // The sources, in the order they were added.
    const std::vector<TSource>& Sources() const { return FSources; }

    // Waits up to timeoutMs (negative: without limit, but for the sources'
    // limits). A signal that is not a quit signal does not end it early.
    TResult Wait(int timeoutMs);
    // Ends a wait, the current or the next one; safe from any thread and
    // from a signal handler.
    void Wake();

    // From now until it is destroyed, SIGINT, SIGTERM and SIGHUP wake the
    // wait and are noted rather than ending the process. Once.
    void CatchQuitSignals();
    // True once after each quit signal.
    bool TakeQuit();

private:
    void Drain();

    std::vector<TSource> FSources;
    std::vector<pollfd> FFds;     // this wait's: the pipe, then each source's
    std::vector<size_t> FCounts;  // how many each source gave
    int FPipe[2] = {-1, -1};
    bool FCatching = false;
};

}  // namespace nuv
