#pragma once
// TMenuRouting: where input goes while a popup menu is open, and the
// context menu a control asked for. While a menu is open, the key and
// pointer events of every window of the program go to it, and its owner
// window's losing the focus closes it. The press that closes it, and the
// key, go no further: their releases (and the key's repeats and text) are
// dropped too. The application owns it, as it owns the mouse.
#include "platform/backend/Backend.h"
#include "platform/classes/Component.h"

namespace nuv {

class TControl;
class TForm;
class THeldKeys;
class TMenuWindow;
class TMouse;

class TMenuRouting : public TComponent {
public:
    TMenuRouting(TMouse* mouse, THeldKeys* keys);

    // The open menu's window, or null.
    TMenuWindow* Window() const { return FWindow; }
    // Told by the menu's window as it opens and closes; owner is the
    // window it belongs to (0: none).
    void MenuOpened(TMenuWindow* window, TNativeWindow owner);
    void MenuClosed(TMenuWindow* window);
    // A window's pointer, focus and close events on their way to its form:
    // true when they go no further (the open menu took them, or it is the
    // release of a press that closed one).
    bool HandleEvent(const TBackendEvent& e);
    void WindowDestroying(TNativeWindow window);
    void FormDestroying(TForm* form);

    // Sends control WMContextMenu once the event being handled is done
    // with, outside every handler of it (a newer request replaces one).
    void PostContextMenu(TControl* control, TPoint at, bool fromKeyboard);
    // Sends the request posted, if any; called once each event is handled.
    void SendContextMenu();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool DispatchToMenu(const TBackendEvent& e);
    bool DropAfterMenu(const TBackendEvent& e);

    TMouse* FMouse;
    THeldKeys* FHeldKeys;
    TMenuWindow* FWindow = nullptr;
    TNativeWindow FOwner = 0;
    unsigned FDropButtons = 0;  // releases of presses that closed a menu
    TControl* FContextControl = nullptr;
    TPoint FContextAt;
    bool FContextFromKeyboard = false;
};

}  // namespace nuv
