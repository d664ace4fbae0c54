#pragma once
// SDL2, loaded while sound plays: the program does not link it, since its
// library brings a desktop's worth of others (Xlib, Wayland, the sound
// servers' clients) that would stay mapped for a game that is silent most
// of the time. Its functions are called through this one table.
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
    decltype(&::SDL_Quit) Quit;
};

// Loads the library when it is not loaded; null (said once on standard
// error) when it or one of its functions cannot be found.
const TSdlApi* Sdl();
// Ends SDL and unloads it, once no thread of its runs any more.
void UnloadSdl();

}  // namespace nuv
