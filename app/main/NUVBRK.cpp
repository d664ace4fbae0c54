// Program entry: the application object, the three windows in their order,
// then the message loop until the main window closes.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/ControllerButtons.h"
#include "app/GameCommands.h"
#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "app/main/CreateBackend.h"
#include "controls/NuvKeySlot.h"
#include "platform/forms/Application.h"
#include "platform/rtl/Heap.h"
#include "platform/rtl/SysUtils.h"

namespace {

// --help prints this first, then the command table, then kMore.
const char* const kUsage =
    "Usage: nuvbrikko [--help | --version]\n"
    "A falling-block game in a skinned window. Without options it starts the game.\n"
    "\n";

const char* const kMore =
    "\n"
    "Right-click the skin (or press the Menu key or Shift+F10) for the menu; its\n"
    "\"Keys and settings...\" window changes the keys and the game controller's\n"
    "buttons (two of each per command), turns the sound on or off and can pause\n"
    "the game when its window loses the focus. A (or Start) is the small\n"
    "windows' pad.\n"
    "\n"
    "It runs natively on Wayland (sway and other wlroots desktops, GNOME, KDE,\n"
    "weston) when WAYLAND_DISPLAY is set (or $XDG_RUNTIME_DIR/wayland-0 exists)\n"
    "and the compositor offers xdg-shell, else on X11 (DISPLAY); a fallback from\n"
    "Wayland is said in one line. NUVBRIKKO_BACKEND=x11 or wayland forces one.\n"
    "\n"
    "The best score and the settings are kept in\n"
    "${XDG_CONFIG_HOME:-~/.config}/nuvbrikko/registry.sqlite3 (or where\n"
    "NUVBRIKKO_REGISTRY points); nuvreg(1) reads and edits it, the settings under\n"
    "'HKLM\\SoftWare\\NuvBrikko\\Settings'.\n";

// The commands with their default keys and buttons, from the table.
void PrintCommands()
{
    using namespace nuv;
    // The widths 20 and 22 match the per-command rows printed below, so the columns line up.
    std::printf("  %-20s%-22s%s\n", "Command", "Keys", "Game controller");
    // Only the bindable commands are listed: indices 0 to kBindableCommandCount-1, cast to
    // TGameCommand.
    for (int c = 0; c < kBindableCommandCount; ++c) {
        const TGameCommandInfo& info = GameCommandInfo(static_cast<TGameCommand>(c));
        std::string keys, buttons;
        for (int i = 0; i < kBindingsPerCommand; ++i) {
            // A zero key or button marks an empty binding and is skipped; the others are joined
            // with ", ".
            if (info.Keys[i])
                keys += (keys.empty() ? "" : ", ") + KeyCaption(info.Keys[i]);
            if (info.Buttons[i])
                buttons += (buttons.empty() ? "" : ", ") + ButtonCaption(info.Buttons[i]);
        }
        char line[160];
        // snprintf truncates any row longer than 159 characters instead of overrunning line.
        std::snprintf(line, sizeof line, "  %-20s%-22s%s", info.Caption, keys.c_str(), buttons.c_str());
        std::string text = line;
        // Drops the trailing padding, for example the spaces %-22s leaves after the keys of a
        // command that has no buttons. On an all-space line, npos+1 wraps to 0 and clears it.
        text.erase(text.find_last_not_of(' ') + 1);
        std::puts(text.c_str());
    }
}

// Menus and package tools ask --help and --version; the game takes nothing else.
std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    // Only argv[1] is looked at; any further arguments are ignored.
    if (argc < 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, stdout);
        PrintCommands();
        std::fputs(kMore, stdout);
        // A returned value makes main exit with it before the heap is tuned, a backend is created
        // or any window is made.
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("nuvbrikko %s\n", NUV_VERSION);
        return 0;
    }
    std::fprintf(stderr, "nuvbrikko: unknown option '%s' (try --help)\n", argv[1]);
    // Status 2 for an unknown option, after one line on stderr.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace nuv;
    if (std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    // Runs only once the command line has been ruled out.
    TuneHeap();
    std::unique_ptr<TBackend> backend;
    try {
        backend = CreateBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "NUVBRK: cannot show the game: %s\n", e.what());
        return 1;
    }
    // The backend is moved in, so the local pointer is empty from here on.
    TApplication application(std::move(backend));
    Application->Initialize();
    Application->CreateForm(FNUVBRK);
    Application->CreateForm(FHighScore);
    Application->CreateForm(FHighScoreNum);
    Application->Run();
    // The process's exit status comes from the backend, read after Run returns.
    return Application->Backend()->ExitStatus();
}
