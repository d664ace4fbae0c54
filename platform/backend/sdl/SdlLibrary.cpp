#include "platform/backend/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace nuv {
namespace {

TSdlApi gApi;
void* gLibrary = nullptr;
int gUsers = 0;
bool gFailed = false;  // said once; not tried again

bool Load()
{
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "NUVBRK: no sound and no game controller: %s\n", dlerror());
        return false;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) {
            std::fprintf(stderr, "NUVBRK: no sound and no game controller: SDL2 has no %s\n", name);
            complete = false;
        }
    };
    TSdlApi& api = gApi;
    find(api.SetHint, "SDL_SetHint");
    find(api.GetError, "SDL_GetError");
    find(api.InitSubSystem, "SDL_InitSubSystem");
    find(api.QuitSubSystem, "SDL_QuitSubSystem");
    find(api.Quit, "SDL_Quit");
    find(api.GetNumAudioDrivers, "SDL_GetNumAudioDrivers");
    find(api.GetAudioDriver, "SDL_GetAudioDriver");
    find(api.OpenAudioDevice, "SDL_OpenAudioDevice");
    find(api.PauseAudioDevice, "SDL_PauseAudioDevice");
    find(api.CloseAudioDevice, "SDL_CloseAudioDevice");
    find(api.PumpEvents, "SDL_PumpEvents");
    find(api.PeepEvents, "SDL_PeepEvents");
    find(api.EventState, "SDL_EventState");
    find(api.NumJoysticks, "SDL_NumJoysticks");
    find(api.IsGameController, "SDL_IsGameController");
    find(api.GameControllerOpen, "SDL_GameControllerOpen");
    find(api.GameControllerClose, "SDL_GameControllerClose");
    find(api.GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
    find(api.GameControllerPath, "SDL_GameControllerPath");
    find(api.JoystickInstanceID, "SDL_JoystickInstanceID");
    if (!complete) {
        dlclose(library);
        return false;
    }
    gLibrary = library;
    // Ending the program on a signal is the loop's business.
    api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return true;
}

}  // namespace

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
    if (!gLibrary || --gUsers > 0)
        return;
    gApi.Quit();
    dlclose(gLibrary);
    gLibrary = nullptr;
}

}  // namespace nuv
