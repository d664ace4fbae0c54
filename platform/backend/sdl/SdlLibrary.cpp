#include "platform/backend/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace nuv {
namespace {

const TSdlApi* Load()
{
    static TSdlApi api;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "NUVBRK: no sound can be played: %s\n", dlerror());
        return nullptr;
    }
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
    return complete ? &api : nullptr;
}

}  // namespace

const TSdlApi* Sdl()
{
    static const TSdlApi* const api = Load();
    return api;
}

}  // namespace nuv
