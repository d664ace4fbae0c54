#pragma once
// SDL2, loaded when the first sound plays: the program does not link it,
// since its library brings a desktop's worth of others (Xlib, Wayland, the
// sound servers' clients) that a start would map and relocate for nothing.
// Its functions are called through this one table.
#include <SDL.h>

namespace nuv {

struct TSdlApi {
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_GetNumAudioDrivers) GetNumAudioDrivers;
    decltype(&::SDL_GetAudioDriver) GetAudioDriver;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_GetError) GetError;
};

// Loads the library on the first call; null (said once on standard error)
// when it or one of its functions cannot be found. Loaded, it stays.
const TSdlApi* Sdl();

}  // namespace nuv
