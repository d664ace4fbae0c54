#pragma once
// SDL2, loaded while sound plays or a game controller is open: the program
// does not link it, since its library brings a desktop's worth of others
// (Xlib, Wayland, the sound servers' clients) that would stay mapped for a
// game that is silent and keyboard-driven most of the time. Its functions
// are called through this one table, on the loop's thread (the audio
// device thread too, while the loop's thread holds the library).
#include <SDL.h>

namespace nuv {

struct TSdlApi {
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_Quit) Quit;
    // Sound
    decltype(&::SDL_GetNumAudioDrivers) GetNumAudioDrivers;
    decltype(&::SDL_GetAudioDriver) GetAudioDriver;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    // Game controllers
    decltype(&::SDL_PumpEvents) PumpEvents;
    decltype(&::SDL_PeepEvents) PeepEvents;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen;
    decltype(&::SDL_GameControllerClose) GameControllerClose;
    decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&::SDL_GameControllerPath) GameControllerPath;
    decltype(&::SDL_JoystickInstanceID) JoystickInstanceID;
};

// Loads the library for one more user; null (said once on standard error)
// when it or one of its functions cannot be found. Each successful call is
// matched by a ReleaseSdl.
const TSdlApi* AcquireSdl();
// The last user gone, SDL is ended and unloaded.
void ReleaseSdl();

}  // namespace nuv
