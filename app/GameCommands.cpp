#include "app/GameCommands.h"

#include "app/ControllerButtons.h"
#include "app/UnitMain.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {

using W = TFNUVBRK;

// The keys are the main window's as they always were, with M for the sound;
// the controller's buttons lie as on most games' pads: the D-pad and the
// stick move, the face buttons turn and drop, Start pauses and continues.
const TGameCommandInfo kCommands[kGameCommandCount] = {
    {"NewGame", "New game", "New game", {VK_F5, 0}, {cbBack, 0}, false, &W::NuvImageButtonNewClick, nullptr,
     nullptr},
    {"Pause", "Pause", "Pause game", {VK_F6, 0}, {0, 0}, false, &W::NuvImageButtonPauseClick, &W::Playing, nullptr},
    {"Continue", "Continue", "Continue game", {VK_F7, 0}, {0, 0}, false, &W::NuvImageButtonPlayClick, &W::Paused,
     nullptr},
    {"PauseOrContinue", "Pause or continue", "", {0, 0}, {cbStart, 0}, false, &W::PauseOrContinueClick,
     &W::GameUnderWay, nullptr},
    {"Exit", "Exit", "Exit game", {VK_ESCAPE, 0}, {0, 0}, false, &W::NuvImageButtonCloseClick, nullptr, nullptr},
    {"TurnLeft", "Turn left", "Turn left", {VK_UP, VK_NUMPAD8}, {cbB, cbUp}, false, &W::NuvImageButtonTurnLeftClick,
     nullptr, nullptr},
    {"TurnRight", "Turn right", "Turn right", {VK_DOWN, VK_NUMPAD2}, {cbA, cbDown}, false,
     &W::NuvImageButtonTurnRightClick, nullptr, nullptr},
    {"MoveLeft", "Move left", "Move left", {VK_LEFT, VK_NUMPAD4}, {cbLeft, cbStickLeft}, true,
     &W::NuvImageButtonLeftClick, nullptr, nullptr},
    {"MoveRight", "Move right", "Move right", {VK_RIGHT, VK_NUMPAD6}, {cbRight, cbStickRight}, true,
     &W::NuvImageButtonRightClick, nullptr, nullptr},
    {"Drop", "Drop", "Drop", {VK_RETURN, VK_SPACE}, {cbX, cbY}, false, &W::NuvImageButtonDownClick, nullptr, nullptr},
    {"Sound", "Sound", "", {'M', 0}, {0, 0}, false, &W::MenuItemSoundClick, nullptr, &W::SoundOn},
    {"Settings", "Keys and settings\u2026", "", {0, 0}, {0, 0}, false, &W::MenuItemSettingsClick, nullptr, nullptr},
    {"HighScore", "High score\u2026", "", {0, 0}, {0, 0}, false, &W::MenuItemHighScoreClick, nullptr, nullptr},
    {"About", "About", kHomePage, {0, 0}, {0, 0}, false, &W::NuvImageButtonAboutClick, nullptr, nullptr},
};

}  // namespace

const TGameCommandInfo& GameCommandInfo(TGameCommand command) { return kCommands[command]; }

}  // namespace nuv
