#include "platform/forms/PopupMenu.h"

#include "platform/forms/Application.h"
#include "platform/forms/MenuRouting.h"
#include "platform/forms/MenuWindow.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/ScopeGuard.h"

namespace nuv {
namespace {

// The window a menu belongs to: its control's, else the one that has the
// program's input.
TNativeWindow OwnerWindow(TComponent* popupComponent)
{
    if (auto* control = dynamic_cast<TControl*>(popupComponent))
        if (TForm* form = control->ParentForm(); form && form->NativeWindow())
            return form->NativeWindow();
    TForm* form = Application->ModalForm() ? Application->ModalForm() : Application->MainForm();
    return form ? form->NativeWindow() : 0;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)), FBackground(std::make_unique<TPicture>())
{
    FItems->OnChange = [this] { LookChanged(); };
    FFont.OnChange = [this] { LookChanged(); };
    FBackground->OnChange = [this] { LookChanged(); };
}

TPopupMenu::~TPopupMenu()
{
    // A menu freed from a handler while it is open ends its own loop.
    if (FDestroyed)
        *FDestroyed = true;
    FItems->OnChange = nullptr;
    FFont.OnChange = nullptr;
    FBackground->OnChange = nullptr;
    if (FWindow)
        FWindow->Close(nullptr);
    FWindow.reset();
    FItems.reset();
}

void TPopupMenu::SetPopupComponent(TComponent* value)
{
    FPopupComponent = value;
    FreeNotification(value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
}

bool TPopupMenu::IsOpen() const { return FWindow && FWindow->IsOpen(); }

void TPopupMenu::CloseMenu()
{
    if (FWindow)
        FWindow->Close(nullptr);
}

void TPopupMenu::LookChanged()
{
    if (IsOpen())
        FWindow->Relayout();
}

void TPopupMenu::Popup(int X, int Y)
{
    if (!Application || Application->MenuRouting()->Window() || Application->Terminated())
        return;
    bool destroyed = false;
    FDestroyed = &destroyed;
    TScopeExit forget([this, &destroyed] {
        if (!destroyed)
            FDestroyed = nullptr;
    });
    FOnPopup(this);
    if (destroyed)
        return;
    if (!FWindow)
        FWindow = std::make_unique<TMenuWindow>(this);
    TMenuWindow* window = FWindow.get();
    if (!window->Open({X, Y}, OwnerWindow(FPopupComponent)))
        return;
    {
        // Closed however the loop ends, an exception included.
        TScopeExit close([window, &destroyed] {
            if (!destroyed)
                window->Close(nullptr);
        });
        while (!destroyed && window->IsOpen() && !Application->Terminated())
            Application->HandleMessage();
    }
    if (destroyed)
        return;
    // The window is gone from the screen and the pointer free: the
    // handler may open a window of its own.
    if (TMenuItem* chosen = window->Chosen())
        chosen->Click();
}

}  // namespace nuv
