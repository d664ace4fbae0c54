// The main window's part in playing from a game controller: the buttons run
// the commands the player bound them to (app/ControllerCommands.h), a held
// move repeats, and a game pauses when its last controller goes. The other
// windows take their own controller input while they have the input.
#include <vector>

#include "app/UnitMain.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"

namespace nuv {

void TFNUVBRK::FormController(TObject*, const TBackendEvent& e)
{
    // A button pressed while the skin's menu is open puts it away, as a
    // click elsewhere does: the menu is the mouse's and the keyboard's.
    const bool menuOpen = PopupMenuSkin->IsOpen();
    if (menuOpen && e.Kind == beController && e.Value == 1 && e.Key != ciStickX)
        PopupMenuSkin->CloseMenu();
    std::vector<TGameCommand> commands;
    FControllerCommands.Handle(e, FPlayer.Buttons, Application->Backend()->Now(), commands);
    // A player who loses the controller should not lose the game with it.
    if (e.Kind == beControllerRemoved && e.Value == 0)
        commands.push_back(gcPause);
    // What is held is kept track of while the menu is open; what it means
    // is not acted on behind it.
    RunCommands(menuOpen ? std::vector<TGameCommand>() : commands);
}

void TFNUVBRK::ControllerRepeatTimer(TObject*)
{
    // Another window took the input: its releases do not come here.
    if (!Application->AcceptsInput(this))
        FControllerCommands.ReleaseAll();
    std::vector<TGameCommand> commands;
    FControllerCommands.Tick(Application->Backend()->Now(), commands);
    RunCommands(PopupMenuSkin->IsOpen() ? std::vector<TGameCommand>() : commands);
}

void TFNUVBRK::RunCommands(const std::vector<TGameCommand>& Commands)
{
    for (TGameCommand command : Commands)
        RunCommand(command, this);
    // The timer runs only while a command that repeats is held.
    if (auto due = FControllerCommands.NextDue()) {
        const int64_t wait = *due - Application->Backend()->Now();
        FControllerRepeat->SetInterval(static_cast<uint32_t>(wait > 1 ? wait : 1));
        FControllerRepeat->SetEnabled(true);
    } else {
        FControllerRepeat->SetEnabled(false);
    }
}

}  // namespace nuv
