#include "platform/backend/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace nuv {
namespace {

// Used on the loop's thread, and by the device thread while the loop's
// thread keeps the library loaded.
TSdlApi gApi;
void* gLibrary = nullptr;
bool gFailed = false;  // said once; not tried again

const TSdlApi* Load()
{
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "NUVBRK: no sound can be played: %s\n", dlerror());
        return nullptr;
    }
    TSdlApi& api = gApi;
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) {
            std::fprintf(stderr, "NUVBRK: no sound can be played: SDL2 has no %s\n", name);
            complete = false;
        }
    };
    find(api.SetHint, "SDL_SetHint");
    find(api.GetNumAudioDrivers, "SDL_GetNumAudioDrivers");
    find(api.GetAudioDriver, "SDL_GetAudioDriver");
    find(api.InitSubSystem, "SDL_InitSubSystem");
    find(api.QuitSubSystem, "SDL_QuitSubSystem");
    find(api.OpenAudioDevice, "SDL_OpenAudioDevice");
    find(api.PauseAudioDevice, "SDL_PauseAudioDevice");
    find(api.CloseAudioDevice, "SDL_CloseAudioDevice");
    find(api.GetError, "SDL_GetError");
    find(api.Quit, "SDL_Quit");
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    gLibrary = library;
    return &api;
}

}  // namespace

const TSdlApi* Sdl()
{
    if (gLibrary)
        return &gApi;
    if (gFailed)
        return nullptr;
    const TSdlApi* api = Load();
    gFailed = !api;
    return api;
}

void UnloadSdl()
{
    if (!gLibrary)
        return;
    gApi.Quit();
    dlclose(gLibrary);
    gLibrary = nullptr;
}

}  // namespace nuv
