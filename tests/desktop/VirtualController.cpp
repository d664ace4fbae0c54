/*
 * Drives a virtual SDL game controller for tests: the constructor attaches and opens it, Button
 * and StickX set its state, and Detach closes and removes it, after which every call does nothing.
 */
#include "desktop/VirtualController.h"

namespace nuv::testing {

TVirtualController::TVirtualController()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit per standard button marks each as present; the axis mask does the same for the axes.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Test controller";
    FIndex = SDL_JoystickAttachVirtualEx(&desc);
    // A negative index means the attach failed; the joystick then stays null and Attached reports
    // false.
    if (FIndex >= 0)
        FJoystick = SDL_JoystickOpen(FIndex);
}

TVirtualController::~TVirtualController() { Detach(); }

void TVirtualController::Button(SDL_GameControllerButton button, bool down)
{
    if (FJoystick)
        SDL_JoystickSetVirtualButton(FJoystick, button, down ? 1 : 0);
}

void TVirtualController::StickX(int16_t value)
{
    if (FJoystick)
        SDL_JoystickSetVirtualAxis(FJoystick, SDL_CONTROLLER_AXIS_LEFTX, value);
}

void TVirtualController::Detach()
{
    // A null joystick makes a second Detach, such as the destructor's after an explicit one, do
    // nothing.
    if (!FJoystick)
        return;
    SDL_JoystickClose(FJoystick);
    SDL_JoystickDetachVirtual(FIndex);
    FJoystick = nullptr;
}

}  // namespace nuv::testing
