#pragma once
// TSdlControllers: game controllers through SDL2's game-controller API,
// whose mapping database knows the common controllers
// (SDL_GAMECONTROLLERCONFIG adds others). Nothing of it runs without a
// controller: the input device folder is watched (inotify), and SDL's
// controller subsystem is started, on the loop's thread, only when a
// controller is there, and stopped when the last one goes. An open
// controller's device is read along with the display's connection, so a
// press wakes the loop at once and a resting controller costs no wake-up;
// a controller without a device of its own (SDL's virtual ones) is read
// every few milliseconds while it is in use, and eight times a second when
// it rests.
#include <poll.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

struct _SDL_GameController;

namespace nuv {

struct TSdlApi;

class TSdlControllers {
public:
    // folder: where the input devices appear (another for tests).
    explicit TSdlControllers(std::function<void(const TBackendEvent&)> push, std::string folder = "/dev/input")
        : FPush(std::move(push)), FFolder(std::move(folder))
    {
    }
    ~TSdlControllers();
    TSdlControllers(const TSdlControllers&) = delete;
    TSdlControllers& operator=(const TSdlControllers&) = delete;

    // Watches the input devices from now on, and starts at once when a
    // controller is there already.
    void Watch();
    // Starts SDL's controller subsystem whether or not a controller is seen
    // (a virtual controller can only be attached once it runs). False
    // without SDL.
    bool Start();
    // True while SDL's controller subsystem runs.
    bool Running() const { return FSdl != nullptr; }

    // The descriptors for the loop's wait to add; Ready is told which of
    // them had input (in the same order).
    void AddFds(std::vector<pollfd>& fds) const;
    void Ready(const pollfd* fds, size_t count);
    // Reads the controllers when something came or it is time to look, and
    // hands what happened on as events.
    void Update(int64_t now);
    // The wait, shortened to the next look that nothing would wake.
    int ClampWait(int timeoutMs, int64_t now) const;

    // How often controllers without a device are read: in use (input within
    // kInUseMs), and resting.
    static constexpr int kPollMs = 4;
    static constexpr int kRestingPollMs = 125;
    static constexpr int kInUseMs = 5000;
    // After a device appears, SDL is asked for a while: it may learn of it later than we do.
    static constexpr int kSettleMs = 1500;

private:
    struct TOpened {
        _SDL_GameController* Controller = nullptr;
        int Fd = -1;  // our own reader of its device, -1 for a virtual one
    };
    void Stop();
    void DeviceFolderChanged(int64_t now);
    void Open(int index);
    void Close(int id);
    // Tells that a controller came or went, with how many there are now.
    void Counted(TBackendEventKind change, int id);
    bool Polled() const;

    std::function<void(const TBackendEvent&)> FPush;
    std::string FFolder;
    const TSdlApi* FSdl = nullptr;  // while the subsystem runs
    int FWatch = -1;                // inotify on the input device folder
    bool FFolderChanged = false;
    bool FInput = false;            // a controller's device had input
    int64_t FSettleUntil = 0;       // 0: no window open
    int64_t FNextPoll = 0;
    int64_t FLastInput = 0;
    std::map<int, TOpened> FControllers;      // by SDL's instance id
};

}  // namespace nuv
