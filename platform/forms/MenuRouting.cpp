/*
 * Sits between the backend's events and the forms while a popup menu is open. HandleEvent offers
 * each event to the open menu first. Otherwise DropAfterMenu swallows the mouse-up of a button
 * whose press closed a menu, tracked as one bit per button. A posted context-menu request is held
 * under a free notification, so a control freed before SendContextMenu is simply skipped.
 */
#include "platform/forms/MenuRouting.h"

#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/HeldKeys.h"
#include "platform/forms/MenuWindow.h"
#include "platform/forms/Mouse.h"

namespace nuv {

TMenuRouting::TMenuRouting(TMouse* mouse, THeldKeys* keys) : TComponent(nullptr), FMouse(mouse), FHeldKeys(keys) {}

void TMenuRouting::MenuOpened(TMenuWindow* window, TNativeWindow owner)
{
    Application->HintMouseMessage(nullptr);
    // A press still held on one of the windows ends here: its release
    // belongs to the menu now.
    if (TControl* captured = FMouse->Capture())
        if (TForm* form = captured->ParentForm())
            FMouse->FormHidden(form);
    FWindow = window;
    FOwner = owner;
    // A newly opened menu starts with no pending releases to drop.
    FDropButtons = 0;
}

void TMenuRouting::MenuClosed(TMenuWindow* window)
{
    if (FWindow != window)
        return;
    FWindow = nullptr;
    FOwner = 0;
    FHeldKeys->Forget(window);
}

bool TMenuRouting::HandleEvent(const TBackendEvent& e) { return (FWindow && DispatchToMenu(e)) || DropAfterMenu(e); }

bool TMenuRouting::DispatchToMenu(const TBackendEvent& e)
{
    TMenuWindow* menu = FWindow;
    switch (e.Kind) {
    case beMouseDown:
        menu->MenuMouse(e);
        // The press closed the menu, so its release is marked to be dropped; button 2, for
        // example, sets the bit of value 4.
        if (!FWindow)
            FDropButtons |= 1u << e.Button;
        return true;
    case beMouseUp:
    case beMouseMove:
    case beMouseLeave:
        menu->MenuMouse(e);
        return true;
    case beFocus:
        // The player turned to another program.
        if (!e.Focused && (!FOwner || e.Window == FOwner))
            menu->Close(nullptr);
        return false;
    case beClose:
    case beDestroyed:
        menu->Close(nullptr);
        return false;
    default:
        return false;
    }
}

bool TMenuRouting::DropAfterMenu(const TBackendEvent& e)
{
    switch (e.Kind) {
    case beMouseDown:
        // A new press of that button with no menu open cancels the pending drop, so only the
        // release matching the closing press is swallowed.
        FDropButtons &= ~(1u << e.Button);
        return false;
    case beMouseUp:
        if (!(FDropButtons & (1u << e.Button)))
            return false;
        FDropButtons &= ~(1u << e.Button);
        // Only the first release after the closing press is dropped; clearing the bit lets later
        // ones through.
        return true;
    default:
        return false;
    }
}

void TMenuRouting::WindowDestroying(TNativeWindow window)
{
    // A menu does not outlast the window it belongs to.
    if (FWindow && FOwner && window == FOwner)
        FWindow->Close(nullptr);
}

void TMenuRouting::FormDestroying(TForm* form)
{
    if (FWindow && FWindow == form)
        MenuClosed(FWindow);
}

void TMenuRouting::PostContextMenu(TControl* control, TPoint at, bool fromKeyboard)
{
    // Only one request is kept: the earlier control stops being watched before the newer one
    // replaces it.
    if (FContextControl)
        RemoveFreeNotification(FContextControl);
    FContextControl = control;
    FContextAt = at;
    FContextFromKeyboard = fromKeyboard;
    FreeNotification(control);
}

void TMenuRouting::SendContextMenu()
{
    // Cleared before the call, so a request posted from inside WMContextMenu is kept for the next
    // round rather than lost or sent twice.
    TControl* control = std::exchange(FContextControl, nullptr);
    if (!control)
        return;
    RemoveFreeNotification(control);
    control->WMContextMenu(FContextAt, FContextFromKeyboard);
}

void TMenuRouting::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FContextControl)
        FContextControl = nullptr;
}

}  // namespace nuv
