#pragma once
// The game's commands, each described once, in one table: the name its
// keys and controller buttons are stored under, what the player reads (in
// the menu and the settings window) and what the skin's pad shows as its
// hint, its default keys and controller buttons, whether a held controller
// button repeats it, what runs it in the main window and when it can run.
// Keys, controller buttons, the skin's pads, the menu's lines and the pause
// on focus loss all run a command through here; the menu's key column and
// greyed lines and the settings window's rows are read from it.
#include <cstdint>

namespace nuv {

class TFNUVBRK;
class TObject;

// The first ones are the player's to bind keys and controller buttons to,
// in the order the settings window shows them; the last ones are reached
// from the menu and the skin only.
enum TGameCommand {
    gcNewGame, gcPause, gcContinue, gcPauseOrContinue, gcExit,
    gcTurnLeft, gcTurnRight, gcMoveLeft, gcMoveRight, gcDrop,
    gcSound,
    gcSettings, gcHighScore, gcAbout,
};
constexpr int kBindableCommandCount = gcSound + 1;
constexpr int kGameCommandCount = gcAbout + 1;
// Keys, and controller buttons, a command may have.
constexpr int kBindingsPerCommand = 2;

struct TGameCommandInfo {
    const char* Name;     // stored under it; the player's to bind while bindable
    const char* Caption;  // the menu's line and the settings window's row
    const char* Hint;     // the skin's pad for it, if any
    int Keys[kBindingsPerCommand];     // virtual keys, 0 for none
    int Buttons[kBindingsPerCommand];  // TControllerButton, 0 for none
    bool Repeats;  // held on a controller, it runs again and again
    void (TFNUVBRK::*Run)(TObject* Sender);
    bool (TFNUVBRK::*Enabled)() const;  // null: always
    bool (TFNUVBRK::*Checked)() const;  // null: never shown checked
};
const TGameCommandInfo& GameCommandInfo(TGameCommand command);

}  // namespace nuv
