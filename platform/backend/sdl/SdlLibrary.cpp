/*
 * Loads the SDL2 library at first need, fills one global table with its functions and counts the
 * users of it. AcquireSdl loads the library on the first call and counts each caller. ReleaseSdl
 * quits SDL and unloads the library when the count falls back to zero. A failed load is remembered
 * and never tried again.
 */
#include "platform/backend/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/rtl/SharedLibrary.h"

namespace nuv {
namespace {

TSdlApi gApi;
void* gLibrary = nullptr;
int gUsers = 0;
bool gFailed = false;  // said once; not tried again

bool Load()
{
    std::string reason;
    TSharedLibrary library("libSDL2-2.0.so.0", reason);
    TSdlApi& api = gApi;
    // The chain stops at the first symbol that cannot be found, and that failure's message is left
    // in reason.
    const bool found = library && library.Find(api.SetHint, "SDL_SetHint", reason) &&
                       library.Find(api.GetError, "SDL_GetError", reason) &&
                       library.Find(api.InitSubSystem, "SDL_InitSubSystem", reason) &&
                       library.Find(api.QuitSubSystem, "SDL_QuitSubSystem", reason) &&
                       library.Find(api.Quit, "SDL_Quit", reason) &&
                       library.Find(api.GetNumAudioDrivers, "SDL_GetNumAudioDrivers", reason) &&
                       library.Find(api.GetAudioDriver, "SDL_GetAudioDriver", reason) &&
                       library.Find(api.OpenAudioDevice, "SDL_OpenAudioDevice", reason) &&
                       library.Find(api.PauseAudioDevice, "SDL_PauseAudioDevice", reason) &&
                       library.Find(api.CloseAudioDevice, "SDL_CloseAudioDevice", reason) &&
                       library.Find(api.PumpEvents, "SDL_PumpEvents", reason) &&
                       library.Find(api.PeepEvents, "SDL_PeepEvents", reason) &&
                       library.Find(api.GameControllerOpen, "SDL_GameControllerOpen", reason) &&
                       library.Find(api.GameControllerClose, "SDL_GameControllerClose", reason) &&
                       library.Find(api.GameControllerGetJoystick, "SDL_GameControllerGetJoystick", reason) &&
                       library.Find(api.GameControllerPath, "SDL_GameControllerPath", reason) &&
                       library.Find(api.JoystickInstanceID, "SDL_JoystickInstanceID", reason);
    if (!found) {
        std::fprintf(stderr, "NUVBRK: no sound and no game controller: %s\n", reason.c_str());
        return false;
    }
    // Release keeps the library mapped after library goes out of scope; ReleaseSdl closes the
    // handle with dlclose.
    gLibrary = library.Release();
    // Ending the program on a signal is the loop's business.
    api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return true;
}

}  // namespace

// Once ReleaseSdl has unloaded the library, a later call loads it again, since gFailed stays
// false.
const TSdlApi* AcquireSdl()
{
    if (!gLibrary) {
        if (gFailed)
            return nullptr;
        if (!Load()) {
            gFailed = true;
            return nullptr;
        }
    }
    ++gUsers;
    return &gApi;
}

void ReleaseSdl()
{
    // Without a loaded library nothing happens; SDL is quit only when the count reaches zero.
    if (!gLibrary || --gUsers > 0)
        return;
    gApi.Quit();
    dlclose(gLibrary);
    gLibrary = nullptr;
}

}  // namespace nuv
