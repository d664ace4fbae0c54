/*
 * Runs SDL's game-controller subsystem only while a pad device is present, and passes its input on
 * as bePad events. AddFds puts the inotify watch made by Watch and one reader per pad into the
 * loop's poll, and Ready records which of them fired. Update reads the folder's changes, starts
 * SDL when a pad appears, and pumps SDL's queue when input came or a timed look is due. It stops
 * SDL again once the last pad is gone. ClampWait caps the loop's wait at the next timed look, and
 * arrivals and departures are bePad events keyed pcAdded or pcRemoved.
 */
#include "platform/backend/sdl/SdlPads.h"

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

// A joystick node, or an event device with a pad's or a joystick's buttons.
bool IsPadDevice(const std::string& folder, const char* name)
{
    // A joystick node is taken on its name alone.
    if (std::strncmp(name, "js", 2) == 0)
        return true;
    // Any other name except an event node is refused without opening it.
    if (std::strncmp(name, "event", 5) != 0)
        return false;
    const std::string path = folder + "/" + name;
    // Opened only to ask for its buttons; a node that cannot be opened is no pad.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A bitmap with one bit per key code up to KEY_MAX, zeroed so unreported codes read as absent.
    unsigned long keys[(KEY_MAX + 1) / (8 * sizeof(unsigned long)) + 1] = {};
    const bool read = ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0;
    close(fd);
    // Picks bit b out of the array of longs: word b / bits-per-long, shift b % bits-per-long.
    auto has = [&](int bit) { return (keys[bit / (8 * sizeof(unsigned long))] >> (bit % (8 * sizeof(unsigned long)))) & 1; };
    // A failed query counts as no pad.
    return read && (has(BTN_GAMEPAD) || has(BTN_JOYSTICK));
}

// Stops at the first entry that checks as a pad; an unreadable folder counts as none.
bool AnyPadDevice(const std::string& path)
{
    DIR* folder = opendir(path.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (dirent* entry = readdir(folder))
        if ((found = IsPadDevice(path, entry->d_name)))
            break;
    closedir(folder);
    return found;
}

// Buttons outside these ten give -1, and Update drops them.
int ControlOfButton(uint8_t button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return pcA;
    case SDL_CONTROLLER_BUTTON_B: return pcB;
    case SDL_CONTROLLER_BUTTON_X: return pcX;
    case SDL_CONTROLLER_BUTTON_Y: return pcY;
    case SDL_CONTROLLER_BUTTON_BACK: return pcBack;
    case SDL_CONTROLLER_BUTTON_START: return pcStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pcUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pcDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pcLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pcRight;
    default: return -1;
    }
}

}  // namespace

// Stop needs the library still loaded; the watch descriptor is closed only afterwards.
TSdlPads::~TSdlPads()
{
    Stop();
    if (FWatch >= 0)
        close(FWatch);
}

// Does nothing while the watch is already open.
void TSdlPads::Watch()
{
    if (FWatch >= 0)
        return;
    FWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without the folder (no input devices here at all) nothing is watched.
    if (FWatch >= 0 && inotify_add_watch(FWatch, FFolder.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE) < 0) {
        close(FWatch);
        FWatch = -1;
    }
    // Checked whether or not the watch could be set, so pads already plugged in start SDL.
    if (AnyPadDevice(FFolder))
        Start();
}

// A running subsystem is left as it is; otherwise this takes one library reference, which Stop
// releases.
bool TSdlPads::Start()
{
    if (FSdl)
        return true;
    const TSdlApi* sdl = AcquireSdl();
    if (!sdl)
        return false;
    // A failed init gives back the reference just taken.
    if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ReleaseSdl();
        return false;
    }
    FSdl = sdl;
    // Pads there already arrive as added devices at the first looks.
    FNextPoll = 0;
    // The settle window keeps timed looks coming for kSettleMs after starting, measured on the
    // tick clock.
    FSettleUntil = GetTickCount64() + kSettleMs;
    return true;
}

// Pads and their readers are closed before the subsystem quits; nothing happens while SDL is down.
void TSdlPads::Stop()
{
    if (!FSdl)
        return;
    for (auto& [id, pad] : FPads) {
        FSdl->GameControllerClose(pad.Controller);
        if (pad.Fd >= 0)
            close(pad.Fd);
    }
    FPads.clear();
    // A cleared window keeps ClampWait from cutting waits short after SDL is gone.
    FSettleUntil = 0;
    FSdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    FSdl = nullptr;
    ReleaseSdl();
}

// Pads without a reader of their own add nothing here; they rely on timed looks.
void TSdlPads::AddFds(std::vector<pollfd>& fds) const
{
    if (FWatch >= 0)
        fds.push_back({FWatch, POLLIN, 0});
    for (const auto& [id, pad] : FPads)
        if (pad.Fd >= 0)
            fds.push_back({pad.Fd, POLLIN, 0});
}

// Only marks what fired, and Update does the reading; any descriptor other than the watch is taken
// as a pad's.
void TSdlPads::Ready(const pollfd* fds, size_t count)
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
        // Read until empty, so the descriptor stops being ready.
        while (read(fds[i].fd, drain, sizeof drain) > 0) {
        }
        FInput = true;
    }
}

// Pads with Fd -1 have no reader to wake the poll.
bool TSdlPads::Polled() const
{
    return std::any_of(FPads.begin(), FPads.end(), [](const auto& entry) { return entry.second.Fd < 0; });
}

// Left alone when no timed look is pending; otherwise it becomes the time left to FNextPoll, and a
// wait without end (negative) becomes exactly that time.
int TSdlPads::ClampWait(int timeoutMs, int64_t now) const
{
    if (!FSdl || (!Polled() && !FSettleUntil))
        return timeoutMs;
    const int64_t next = std::max<int64_t>(0, FNextPoll - now);
    return timeoutMs < 0 ? static_cast<int>(next) : static_cast<int>(std::min<int64_t>(next, timeoutMs));
}

// Reads every queued inotify record; a new or changed pad node starts SDL, and any change while
// SDL runs reopens the settle window.
void TSdlPads::DeviceFolderChanged(int64_t now)
{
    char events[4096];
    bool padDevice = false;
    for (ssize_t n; (n = read(FWatch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            // Nameless records and deletions are skipped; a deleted node could not be opened to
            // check it.
            if (e->len && !(e->mask & IN_DELETE) && IsPadDevice(FFolder, e->name))
                padDevice = true;
            // Each record is its header plus e->len name bytes, so the offset moves by both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    if (padDevice && !FSdl)
        Start();
    // SDL learns of devices through its own watch, which may come later.
    if (FSdl)
        FSettleUntil = now + kSettleMs;
}

void TSdlPads::Update(int64_t now)
{
    // Folder changes are read first, so a pad that starts SDL here is pumped in the same call.
    if (FFolderChanged) {
        FFolderChanged = false;
        DeviceFolderChanged(now);
    }
    if (!FSdl)
        return;
    // A settle window ends with one look after it: the last pad may have
    // gone within it.
    const bool due = (Polled() || FSettleUntil) && now >= FNextPoll;
    if (!FInput && !due)
        return;
    FInput = false;
    if (due)
        FNextPoll = now + (now - FLastInput < kInUseMs || now < FSettleUntil ? kPollMs : kRestingPollMs);
    // Taken before pumping, so Stop waits for one look after the window closes.
    const bool settled = now >= FSettleUntil;
    if (settled)
        FSettleUntil = 0;
    FSdl->PumpEvents();
    SDL_Event events[32];
    // Drained in batches of 32 until SDL's queue is empty, so events of kinds not handled here are
    // discarded too.
    for (int n; (n = FSdl->PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            TBackendEvent out;
            out.Kind = bePad;
            switch (e.type) {
            // which is a device index here; the other cases carry an instance id.
            case SDL_CONTROLLERDEVICEADDED:
                Open(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Close(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Input from pads not in FPads is dropped.
                if (int control = ControlOfButton(e.cbutton.button); control >= 0 && FPads.count(e.cbutton.which)) {
                    out.Key = control;
                    out.Value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0;
                    out.Pad = e.cbutton.which;
                    FPush(out);
                    FLastInput = now;
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && FPads.count(e.caxis.which)) {
                    out.Key = pcStickX;
                    // The signed 16-bit axis value is passed on unscaled.
                    out.Value = e.caxis.value;
                    out.Pad = e.caxis.which;
                    FPush(out);
                    FLastInput = now;
                }
                break;
            default:
                break;
            }
        }
    // The last pad gone, SDL goes too, and the device folder watches again.
    if (FPads.empty() && settled && !AnyPadDevice(FFolder))
        Stop();
}

// Opens by device index and files the pad under its joystick instance id, the id later events
// carry.
void TSdlPads::Open(int index)
{
    _SDL_GameController* controller = FSdl->GameControllerOpen(index);
    if (!controller)
        return;
    const int id = FSdl->JoystickInstanceID(FSdl->GameControllerGetJoystick(controller));
    if (FPads.count(id)) {
        FSdl->GameControllerClose(controller);  // opened twice: SDL counts, we keep one
        return;
    }
    TPad pad;
    pad.Controller = controller;
    // Our own reader is opened only when SDL gives a device path; otherwise Fd stays -1 and the
    // pad is polled.
    if (const char* path = FSdl->GameControllerPath(controller); path && *path)
        pad.Fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FPads.emplace(id, pad);
    // Sent after insertion, so the count includes this pad.
    Counted(pcAdded, id);
}

// Unknown ids are ignored; the count sent no longer includes the closed pad.
void TSdlPads::Close(int id)
{
    auto it = FPads.find(id);
    if (it == FPads.end())
        return;
    FSdl->GameControllerClose(it->second.Controller);
    if (it->second.Fd >= 0)
        close(it->second.Fd);
    FPads.erase(it);
    Counted(pcRemoved, id);
}

// Value carries the number of pads after the change, so removing the only pad sends 0.
void TSdlPads::Counted(TPadControl change, int id)
{
    TBackendEvent e;
    e.Kind = bePad;
    e.Key = change;
    e.Pad = id;
    e.Value = static_cast<int>(FPads.size());
    FPush(e);
}

}  // namespace nuv
