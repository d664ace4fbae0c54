// wlpointer [COMMAND...]: a pointer for the tests on a wlroots compositor
// (sway), over the wlr-virtual-pointer protocol. Each command is carried
// out and followed by a round trip, so that the compositor has dealt with
// it (and sent its events on to the client under the pointer) before the
// next one:
//   move X Y           to the point (X, Y) of the output, in its logical pixels
//   down [BUTTON]      press left (the default), right or middle
//   up [BUTTON]        release it
//   click [BUTTON]     down and up
// With no command on the command line it reads one a line from standard
// input and answers each with "ok" (or "error: ...") on standard output,
// until the input ends: a long-lived pointer keeps the seat's pointer
// capability, as a mouse plugged in does, so that no client sees pointers
// come and go between the steps of a test.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// The globals the pointer needs, and the output's logical size, which is
// the extent of an absolute motion.
struct TGlobals {
    wl_seat* FSeat = nullptr;
    wl_output* FOutput = nullptr;
    zwlr_virtual_pointer_manager_v1* FManager = nullptr;
    int32_t FModeWidth = 0;
    int32_t FModeHeight = 0;
    int32_t FScale = 1;
};

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    auto* g = static_cast<TGlobals*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        g->FModeWidth = width;
        g->FModeHeight = height;
    }
}

void OutputScale(void* data, wl_output*, int32_t factor) { static_cast<TGlobals*>(data)->FScale = factor; }

// Filled by name: the events of versions above the one bound never come.
void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t)
{
}
void OutputDone(void*, wl_output*) {}
wl_output_listener OutputListener()
{
    wl_output_listener l{};
    l.geometry = OutputGeometry;
    l.mode = OutputMode;
    l.done = OutputDone;
    l.scale = OutputScale;
    return l;
}
const wl_output_listener kOutputListener = OutputListener();

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* g = static_cast<TGlobals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->FSeat) {
        g->FSeat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !g->FOutput) {
        g->FOutput = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(g->FOutput, &kOutputListener, g);
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        g->FManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t Now()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class TPointer {
public:
    TPointer(wl_display* display, const TGlobals& globals)
        : FDisplay(display), FPointer(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.FManager,
                                                                                          globals.FSeat)),
          FWidth(static_cast<uint32_t>(globals.FModeWidth / globals.FScale)),
          FHeight(static_cast<uint32_t>(globals.FModeHeight / globals.FScale))
    {
    }

    // Carries out one command (its words); an empty string when done, else why not.
    std::string Run(const std::vector<std::string>& words)
    {
        if (words.empty())
            return "no command";
        const std::string& verb = words[0];
        if (verb == "move") {
            if (words.size() != 3)
                return "move takes X and Y";
            char* end1 = nullptr;
            char* end2 = nullptr;
            const long x = std::strtol(words[1].c_str(), &end1, 10);
            const long y = std::strtol(words[2].c_str(), &end2, 10);
            if (*end1 || *end2 || x < 0 || y < 0 || x > FWidth || y > FHeight)
                return "no point (" + words[1] + ", " + words[2] + ") on the output of " + std::to_string(FWidth) +
                       " x " + std::to_string(FHeight);
            zwlr_virtual_pointer_v1_motion_absolute(FPointer, Now(), static_cast<uint32_t>(x),
                                                    static_cast<uint32_t>(y), FWidth, FHeight);
            return Frame();
        }
        if (verb != "down" && verb != "up" && verb != "click")
            return "unknown command " + verb;
        uint32_t button = BTN_LEFT;
        if (words.size() > 2)
            return verb + " takes one button";
        if (words.size() == 2) {
            if (words[1] == "right")
                button = BTN_RIGHT;
            else if (words[1] == "middle")
                button = BTN_MIDDLE;
            else if (words[1] != "left")
                return "unknown button " + words[1];
        }
        if (verb != "up")
            Button(button, WL_POINTER_BUTTON_STATE_PRESSED);
        if (verb != "down")
            Button(button, WL_POINTER_BUTTON_STATE_RELEASED);
        return Frame();
    }

private:
    wl_display* FDisplay;
    zwlr_virtual_pointer_v1* FPointer;
    uint32_t FWidth;
    uint32_t FHeight;

    void Button(uint32_t button, wl_pointer_button_state state)
    {
        zwlr_virtual_pointer_v1_button(FPointer, Now(), button, state);
        zwlr_virtual_pointer_v1_frame(FPointer);
    }

    std::string Frame()
    {
        zwlr_virtual_pointer_v1_frame(FPointer);
        return wl_display_roundtrip(FDisplay) < 0 ? "the compositor went away" : "";
    }
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The command line's commands: each starts at a verb.
std::vector<std::vector<std::string>> Commands(int argc, char** argv)
{
    std::vector<std::vector<std::string>> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (commands.empty() || word == "move" || word == "down" || word == "up" || word == "click")
            commands.emplace_back();
        commands.back().push_back(word);
    }
    return commands;
}

}  // namespace

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlpointer: no Wayland display\n");
        return 2;
    }
    TGlobals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &globals);
    // The globals, then the output's mode and scale.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!globals.FManager || !globals.FSeat || !globals.FOutput || globals.FModeWidth <= 0) {
        std::fprintf(stderr, "wlpointer: the compositor offers no virtual pointers, seat or output\n");
        return 2;
    }
    TPointer pointer(display, globals);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wlpointer: the compositor refused a virtual pointer\n");
        return 2;
    }
    if (argc > 1) {
        for (const auto& command : Commands(argc, argv)) {
            const std::string error = pointer.Run(command);
            if (!error.empty()) {
                std::fprintf(stderr, "wlpointer: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    for (std::string line; std::getline(std::cin, line);) {
        const std::string error = pointer.Run(Words(line));
        std::cout << (error.empty() ? "ok" : "error: " + error) << std::endl;
        if (error == "the compositor went away")
            return 1;
    }
    wl_display_disconnect(display);
    return 0;
}
