// The main window's part in playing from a game controller: the pads'
// events become the game's commands (app/PadCommands.h has the table) for
// the window that has the input, the main window or a small one.
#include <vector>

#include "app/UnitHighScore.h"
#include "app/UnitHighScoreNum.h"
#include "app/UnitMain.h"
#include "app/UnitSettings.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Application.h"

namespace nuv {

void TFNUVBRK::CreatePadInput()
{
    FPadRepeat = new TTimer(this);
    FPadRepeat->SetName("PadRepeat");
    FPadRepeat->SetEnabled(false);
    FPadRepeat->SetOnTimer(TNotifyEvent(this, &TFNUVBRK::PadRepeatTimer));
    if (Application)
        Application->SetOnPadInput(TApplication::TPadInputEvent(this, &TFNUVBRK::PadInput));
}

void TFNUVBRK::PadInput(const TBackendEvent& e)
{
    // A button pressed while the skin's menu is open puts it away, as a
    // click elsewhere does: the menu is the mouse's and the keyboard's.
    if (PopupMenuSkin->IsOpen() && e.Value == 1 && e.Key <= pcRight)
        PopupMenuSkin->CloseMenu();
    TForm* modal = Application->ModalForm();
    // A small window that has the input takes its pad's press; the main
    // window's commands wait until it is gone.
    const TPadTarget target = modal && modal != this ? ptSmallWindow : ptMainWindow;
    std::vector<TPadCommand> commands;
    FPadCommands.Handle(e, target, Application->Backend()->Now(), commands);
    RunPadCommands(commands);
}

void TFNUVBRK::PadRepeatTimer(TObject*)
{
    std::vector<TPadCommand> commands;
    FPadCommands.Tick(Application->Backend()->Now(), commands);
    RunPadCommands(commands);
}

void TFNUVBRK::RunPadCommands(const std::vector<TPadCommand>& commands)
{
    // The pads' state is kept while a menu is open; what they mean is not
    // acted on behind it.
    for (TPadCommand command : PopupMenuSkin->IsOpen() ? std::vector<TPadCommand>() : commands) {
        switch (command) {
        case pdMoveLeft: RunCommand(gcMoveLeft, this); break;
        case pdMoveRight: RunCommand(gcMoveRight, this); break;
        case pdTurnLeft: RunCommand(gcTurnLeft, this); break;
        case pdTurnRight: RunCommand(gcTurnRight, this); break;
        case pdDrop: RunCommand(gcDrop, this); break;
        case pdNewGame: RunCommand(gcNewGame, this); break;
        case pdPauseOrContinue:
            if (Playing())
                RunCommand(gcPause, this);
            else if (!NuvBrikko->Stopped())
                RunCommand(gcContinue, this);
            break;
        case pdPadsGone:
            // A player who loses the pad should not lose the game with it.
            if (Playing())
                RunCommand(gcPause, this);
            break;
        case pdAccept:
            if (Application->ModalForm() == FHighScore)
                FHighScore->NuvImageButtonOkClick(this);
            else if (Application->ModalForm() == FHighScoreNum)
                FHighScoreNum->NuvImageButtonCloseClick(this);
            else if (FSettings && Application->ModalForm() == FSettings)
                FSettings->NuvImageButtonOkClick(this);
            break;
        }
    }
    // The timer runs only while a move is held.
    if (auto due = FPadCommands.NextDue()) {
        const int64_t wait = *due - Application->Backend()->Now();
        FPadRepeat->SetInterval(static_cast<uint32_t>(wait > 1 ? wait : 1));
        FPadRepeat->SetEnabled(true);
    } else {
        FPadRepeat->SetEnabled(false);
    }
}

}  // namespace nuv
