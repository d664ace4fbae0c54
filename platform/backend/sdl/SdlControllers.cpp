/*
 * Brings SDL's game-controller subsystem up only while a controller device exists, and turns its
 * events into backend events. Watch puts an inotify watch on the device folder, and starts SDL at
 * once when a controller node is already there. Ready is called with the poll results for the
 * descriptors from AddFds and only sets flags. Update does the work: it reads the folder's
 * changes, decides whether a look is due, pumps SDL and forwards button, left-stick and
 * added/removed events through FPush. ClampWait keeps the loop's wait short enough for looks
 * nothing else would wake.
 */
#include "platform/backend/sdl/SdlControllers.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/backend/sdl/SdlLibrary.h"
#include "platform/rtl/Clock.h"

namespace nuv {
namespace {

// A joystick node, or an event device with a controller's or a joystick's buttons.
bool IsControllerDevice(const std::string& folder, const char* name)
{
    // Joystick nodes count on their name alone, without being opened.
    if (std::strncmp(name, "js", 2) == 0)
        return true;
    // Names other than event nodes, such as "." and "..", are rejected without a system call.
    if (std::strncmp(name, "event", 5) != 0)
        return false;
    const std::string path = folder + "/" + name;
    // Opened only for the capability query; a node we may not open counts as no controller.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One bit per key code up to KEY_MAX, rounded up to whole longs, and zeroed so bits the device
    // does not report stay unset.
    unsigned long keys[(KEY_MAX + 1) / (8 * sizeof(unsigned long)) + 1] = {};
    const bool read = ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0;
    close(fd);
    // Bit b sits in word b / bits-per-long at position b % bits-per-long; with 64-bit longs, bit
    // 300 is word 4, position 44.
    auto has = [&](int bit) { return (keys[bit / (8 * sizeof(unsigned long))] >> (bit % (8 * sizeof(unsigned long)))) & 1; };
    // A failed query counts as no controller, whatever the zeroed bitmap says.
    return read && (has(BTN_GAMEPAD) || has(BTN_JOYSTICK));
}

// True at the first entry that looks like a controller; a folder that cannot be opened counts as
// none.
bool AnyControllerDevice(const std::string& path)
{
    DIR* folder = opendir(path.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (dirent* entry = readdir(folder))
        if ((found = IsControllerDevice(path, entry->d_name)))
            break;
    closedir(folder);
    return found;
}

// Only these ten buttons have controls; any other button gives -1, and Update drops it.
int InputOfButton(uint8_t button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return ciA;
    case SDL_CONTROLLER_BUTTON_B: return ciB;
    case SDL_CONTROLLER_BUTTON_X: return ciX;
    case SDL_CONTROLLER_BUTTON_Y: return ciY;
    case SDL_CONTROLLER_BUTTON_BACK: return ciBack;
    case SDL_CONTROLLER_BUTTON_START: return ciStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ciUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ciDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ciLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ciRight;
    default: return -1;
    }
}

}  // namespace

// Stop needs the loaded SDL to close the controllers, so it runs first; the inotify descriptor
// outlives Stop and is closed here.
TSdlControllers::~TSdlControllers()
{
    Stop();
    if (FWatch >= 0)
        close(FWatch);
}

// A second call does nothing while the watch is open.
void TSdlControllers::Watch()
{
    if (FWatch >= 0)
        return;
    // Non-blocking, so DeviceFolderChanged can read until the queue is empty.
    FWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without the folder (no input devices here at all) nothing is watched.
    if (FWatch >= 0 && inotify_add_watch(FWatch, FFolder.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE) < 0) {
        close(FWatch);
        FWatch = -1;
    }
    // Checked even when the watch could not be set, so controllers that are already plugged in
    // still start SDL.
    if (AnyControllerDevice(FFolder))
        Start();
}

// Does nothing while running; each successful start holds one reference on the shared library, and
// Stop gives it back.
bool TSdlControllers::Start()
{
    if (FSdl)
        return true;
    const TSdlApi* sdl = AcquireSdl();
    if (!sdl)
        return false;
    // On failure the reference just taken is returned, so the library can unload.
    if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ReleaseSdl();
        return false;
    }
    FSdl = sdl;
    // Controllers there already arrive as added devices at the first looks.
    FNextPoll = 0;
    // Timed from the tick clock, since Start is not given the loop's now.
    FSettleUntil = GetTickCount64() + kSettleMs;
    return true;
}

// Closes every controller and its reader before quitting the subsystem, then drops the library
// reference; it does nothing when SDL is not running.
void TSdlControllers::Stop()
{
    if (!FSdl)
        return;
    for (auto& [id, controller] : FControllers) {
        FSdl->GameControllerClose(controller.Controller);
        if (controller.Fd >= 0)
            close(controller.Fd);
    }
    FControllers.clear();
    // A cleared window stops ClampWait from shortening waits once SDL is gone.
    FSettleUntil = 0;
    FSdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    FSdl = nullptr;
    ReleaseSdl();
}

// The watch first, then each controller that has a reader of its own; controllers without one are
// looked at on a timer instead.
void TSdlControllers::AddFds(std::vector<pollfd>& fds) const
{
    if (FWatch >= 0)
        fds.push_back({FWatch, POLLIN, 0});
    for (const auto& [id, controller] : FControllers)
        if (controller.Fd >= 0)
            fds.push_back({controller.Fd, POLLIN, 0});
}

// Only sets flags, so the work runs once in Update however many descriptors were ready; any
// descriptor other than the watch is taken as a controller's.
void TSdlControllers::Ready(const pollfd* fds, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!fds[i].revents)
            continue;
        if (fds[i].fd == FWatch) {
            FFolderChanged = true;
            continue;
        }
        // Our copy of the device's input only says that SDL has some to read.
        char drain[512];
        // Read until it would block, so the descriptor stops being ready.
        while (read(fds[i].fd, drain, sizeof drain) > 0) {
        }
        FInput = true;
    }
}

// A controller without a reader (Fd -1) has to be looked at on a timer.
bool TSdlControllers::Polled() const
{
    return std::any_of(FControllers.begin(), FControllers.end(), [](const auto& entry) { return entry.second.Fd < 0; });
}

// A negative timeoutMs means wait without end, and it becomes the time to the next look; with
// FNextPoll 120 and now 100, waits of -1 and 50 both become 20.
int TSdlControllers::ClampWait(int timeoutMs, int64_t now) const
{
    if (!FSdl || (!Polled() && !FSettleUntil))
        return timeoutMs;
    const int64_t next = std::max<int64_t>(0, FNextPoll - now);
    return timeoutMs < 0 ? static_cast<int>(next) : static_cast<int>(std::min<int64_t>(next, timeoutMs));
}

// Reads every queued inotify record; a new or changed entry that checks as a controller starts
// SDL, and any change while SDL runs reopens the settle window.
void TSdlControllers::DeviceFolderChanged(int64_t now)
{
    char events[4096];
    bool controllerDevice = false;
    for (ssize_t n; (n = read(FWatch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            // Nameless records and deletions are skipped, since a deleted node cannot be opened to
            // be checked.
            if (e->len && !(e->mask & IN_DELETE) && IsControllerDevice(FFolder, e->name))
                controllerDevice = true;
            // Records vary in length: the header, then e->len name bytes.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    if (controllerDevice && !FSdl)
        Start();
    // SDL learns of devices through its own watch, which may come later.
    if (FSdl)
        FSettleUntil = now + kSettleMs;
}

void TSdlControllers::Update(int64_t now)
{
    // Folder changes come first, so an SDL started by them is pumped in this same call.
    if (FFolderChanged) {
        FFolderChanged = false;
        DeviceFolderChanged(now);
    }
    if (!FSdl)
        return;
    // A settle window ends with one look after it: the last controller may have
    // gone within it.
    const bool due = (Polled() || FSettleUntil) && now >= FNextPoll;
    if (!FInput && !due)
        return;
    FInput = false;
    // With FLastInput 1000 and now 7000 outside a settle window, 6000 is at least kInUseMs, so the
    // next look is at 7125.
    if (due)
        FNextPoll = now + (now - FLastInput < kInUseMs || now < FSettleUntil ? kPollMs : kRestingPollMs);
    // Taken before pumping, so Stop below follows a look made after the window closed.
    const bool settled = now >= FSettleUntil;
    if (settled)
        FSettleUntil = 0;
    // PumpEvents lets SDL read its devices; its whole queue is then drained 32 events at a time,
    // including kinds not handled here.
    FSdl->PumpEvents();
    SDL_Event events[32];
    for (int n; (n = FSdl->PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            TBackendEvent out;
            out.Kind = beController;
            switch (e.type) {
            // which is a device index here, while the other cases carry an instance id.
            case SDL_CONTROLLERDEVICEADDED:
                Open(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Close(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Input from a controller that is not in FControllers is dropped.
                if (int control = InputOfButton(e.cbutton.button); control >= 0 && FControllers.count(e.cbutton.which)) {
                    out.Key = control;
                    out.Value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0;
                    out.Controller = e.cbutton.which;
                    FPush(out);
                    FLastInput = now;
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && FControllers.count(e.caxis.which)) {
                    out.Key = ciStickX;
                    // The axis's signed 16-bit value goes on unscaled.
                    out.Value = e.caxis.value;
                    out.Controller = e.caxis.which;
                    FPush(out);
                    FLastInput = now;
                }
                break;
            default:
                break;
            }
        }
    // The last controller gone, SDL goes too, and the device folder watches again.
    if (FControllers.empty() && settled && !AnyControllerDevice(FFolder))
        Stop();
}

// index is SDL's device index; the map is keyed by the joystick instance id that later events
// carry.
void TSdlControllers::Open(int index)
{
    _SDL_GameController* controller = FSdl->GameControllerOpen(index);
    if (!controller)
        return;
    const int id = FSdl->JoystickInstanceID(FSdl->GameControllerGetJoystick(controller));
    if (FControllers.count(id)) {
        FSdl->GameControllerClose(controller);  // opened twice: SDL counts, we keep one
        return;
    }
    TOpened opened;
    opened.Controller = controller;
    // With a device path we keep a reader of our own, so input wakes the poll; without one, or
    // when open fails, Fd stays -1 and the controller is polled.
    if (const char* path = FSdl->GameControllerPath(controller); path && *path)
        opened.Fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FControllers.emplace(id, opened);
    // Sent after insertion, so the count includes the new controller.
    Counted(beControllerAdded, id);
}

// Ids that are not open are ignored, and the count sent leaves the removed controller out.
void TSdlControllers::Close(int id)
{
    auto it = FControllers.find(id);
    if (it == FControllers.end())
        return;
    FSdl->GameControllerClose(it->second.Controller);
    if (it->second.Fd >= 0)
        close(it->second.Fd);
    FControllers.erase(it);
    Counted(beControllerRemoved, id);
}

// Value is the count after the change: adding the first controller sends 1, and removing it sends
// 0.
void TSdlControllers::Counted(TBackendEventKind change, int id)
{
    TBackendEvent e;
    e.Kind = change;
    e.Controller = id;
    e.Value = static_cast<int>(FControllers.size());
    FPush(e);
}

}  // namespace nuv
