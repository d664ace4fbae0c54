#pragma once
// A game controller for tests: SDL's virtual joystick of the standard
// layout, attached to the SDL the desktop backend loaded, and driven button
// by button as a player's hands would.
#include <SDL.h>

namespace nuv::testing {

class TVirtualController {
public:
    // Attaches it; the backend's controller subsystem must run already.
    TVirtualController();
    ~TVirtualController();
    TVirtualController(const TVirtualController&) = delete;
    TVirtualController& operator=(const TVirtualController&) = delete;

    bool Attached() const { return FJoystick != nullptr; }
    void Button(SDL_GameControllerButton button, bool down);
    void StickX(int16_t value);
    // Detaches it (the controller is unplugged).
    void Detach();

private:
    SDL_Joystick* FJoystick = nullptr;
    int FIndex = -1;
};

}  // namespace nuv::testing
