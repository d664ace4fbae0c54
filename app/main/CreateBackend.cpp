/*
 * Picks and loads the display backend at start-up. A non-empty NUVBRIKKO_BACKEND decides first:
 * headless is built in, while x11 and wayland are loaded from a shared module beside the program;
 * any other value is reported and ignored. Without a choice, Wayland is tried only when
 * WaylandNamed finds a compositor, and if it fails, X11 is tried with both reasons joined. Load
 * failures are raised as ENoDisplay carrying a one-line reason.
 */
#include "app/main/CreateBackend.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/BackendModule.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SharedLibrary.h"

namespace nuv {
namespace {

// True only when the variable exists and is non-empty, so an exported empty value counts as unset.
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A Wayland compositor is there to ask when one is named, or when the
// socket the Wayland library tries without a name exists.
bool WaylandNamed()
{
    if (Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET"))
        return true;
    if (!Set("XDG_RUNTIME_DIR"))
        return false;
    // getenv cannot return null here, because Set just checked it.
    const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/wayland-0";
    struct stat st {};
    return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A desktop's backend, from its module beside the program.
std::unique_ptr<TBackend> LoadDesktop(const std::string& desktop)
{
    // For desktop "x11" this is the program's directory followed by "nuvbrikko-x11.so".
    const std::string path = ExtractFilePath(ParamStr(0)) + "nuvbrikko-" + desktop + ".so";
    std::string reason;
    TSharedLibrary module(path.c_str(), reason);
    TCreateBackend create = nullptr;
    // Either failing step fills reason, and the reason ends up in the ENoDisplay message.
    if (!module || !module.Find(create, kBackendModuleEntry, reason))
        throw ENoDisplay("the " + desktop + " backend cannot be loaded: " + reason);
    // The module's entry writes its failure reason into this buffer, bounded by its size.
    char why[512] = "";
    TBackend* backend = create(why, sizeof why);
    if (!backend)
        throw ENoDisplay(why);
    // Reached only once create returned a backend; the earlier throws skip Keep.
    module.Keep();
    return std::unique_ptr<TBackend>(backend);
}

// X11, or both reasons when it cannot be reached either.
std::unique_ptr<TBackend> X11After(const std::string& waylandProblem)
{
    try {
        auto x11 = LoadDesktop("x11");
        // The fallback is announced on stderr only when X11 actually loaded.
        std::fprintf(stderr, "NUVBRK: %s; running on X11\n", waylandProblem.c_str());
        return x11;
    } catch (const ENoDisplay& e) {
        // The message reads "<wayland reason>; and on X11: <x11 reason>".
        throw ENoDisplay(waylandProblem + "; and on X11: " + e.what());
    }
}

}  // namespace

std::unique_ptr<TBackend> CreateBackend()
{
    const char* choice = std::getenv("NUVBRIKKO_BACKEND");
    if (choice && *choice) {
        if (std::strcmp(choice, "headless") == 0)
            return std::make_unique<THeadlessBackend>();
        if (std::strcmp(choice, "x11") == 0)
            return LoadDesktop("x11");
        if (std::strcmp(choice, "wayland") == 0)
            return LoadDesktop("wayland");
        // %.32s caps the echoed value at 32 characters; control then falls through to the
        // automatic choice.
        std::fprintf(stderr, "NUVBRK: NUVBRIKKO_BACKEND=\"%.32s\" is neither x11 nor wayland; ignored\n", choice);
    }
    // With no compositor named, X11 is loaded directly and its failure propagates without any
    // fallback.
    if (!WaylandNamed())
        return LoadDesktop("x11");
    try {
        return LoadDesktop("wayland");
    } catch (const ENoDisplay& e) {
        return X11After(e.what());
    }
}

}  // namespace nuv
