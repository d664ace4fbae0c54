#pragma once
// TPopupMenu: a menu that pops up at a point of the screen, as a control's
// context menu (TControl::SetPopupMenu) or when the program asks. Its look
// is all properties, so a skinned program draws it in its own style.
#include <memory>

#include "platform/forms/MenuItem.h"
#include "platform/gdi/Types.h"
#include "platform/graphics/GraphicsObjects.h"

namespace nuv {

class TMenuWindow;
class TPicture;

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The root item: its sub-items are the menu's lines.
    TMenuItem* Items() const { return FItems.get(); }
    // Fired before the menu shows, so its owner can set captions, checks
    // and keys.
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent value) { FOnPopup = std::move(value); }

    // Shows the menu with its top-left corner at the screen point (the
    // corner flips left or up where the menu would leave the screen),
    // without taking the keyboard focus from the program's window, and
    // handles messages until an item is chosen or the menu is dismissed.
    // The window is hidden before the chosen item's OnClick runs, so the
    // handler may open a modal window. Nothing shows while another menu is
    // open, no item is visible, or another program holds the pointer.
    virtual void Popup(int X, int Y);
    // Closes the open menu without choosing anything.
    void CloseMenu();
    bool IsOpen() const;
    // The control the menu was last opened for (a context menu's control).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value);
    // The menu's window, once the menu has been shown.
    TMenuWindow* Window() const { return FWindow.get(); }

    // The look. Text is drawn in Font's face and size, in the colours below
    // (Font's own colour is not used).
    TFont* Font() { return &FFont; }
    // Drawn tiled from the top-left corner, under everything; empty by default.
    TPicture* Background() const { return FBackground.get(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { SetLook(FColor, value); }
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor value) { SetLook(FTextColor, value); }
    // The selected line's background and text.
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value) { SetLook(FHighlightColor, value); }
    TColor HighlightTextColor() const { return FHighlightTextColor; }
    void SetHighlightTextColor(TColor value) { SetLook(FHighlightTextColor, value); }
    TColor DisabledTextColor() const { return FDisabledTextColor; }
    void SetDisabledTextColor(TColor value) { SetLook(FDisabledTextColor, value); }
    // The key shown at the right of a line that is not selected.
    TColor ShortCutColor() const { return FShortCutColor; }
    void SetShortCutColor(TColor value) { SetLook(FShortCutColor, value); }
    TColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor value) { SetLook(FSeparatorColor, value); }
    // The one-pixel line along the window's outline.
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { SetLook(FBorderColor, value); }
    // The outline is a rectangle rounded by this radius (0: square corners).
    int CornerRadius() const { return FCornerRadius; }
    void SetCornerRadius(int value) { SetLook(FCornerRadius, value); }
    // The height of an item's line; a separator takes a third of it.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { SetLook(FItemHeight, value); }
    // Room at the right of the text and between a caption and its key.
    int Padding() const { return FPadding; }
    void SetPadding(int value) { SetLook(FPadding, value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template <typename T>
    void SetLook(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        LookChanged();
    }
    void LookChanged();

    std::unique_ptr<TMenuItem> FItems;
    std::unique_ptr<TMenuWindow> FWindow;
    std::unique_ptr<TPicture> FBackground;
    TComponent* FPopupComponent = nullptr;
    TNotifyEvent FOnPopup;
    bool* FDestroyed = nullptr;  // set while Popup runs its loop
    TFont FFont;
    TColor FColor = 0xF0F0F0;
    TColor FTextColor = clBlack;
    TColor FHighlightColor = 0xD77800;  // 0x00BBGGRR: a clear blue
    TColor FHighlightTextColor = clWhite;
    TColor FDisabledTextColor = 0x6D6D6D;
    TColor FShortCutColor = 0x505050;
    TColor FSeparatorColor = 0xC8C8C8;
    TColor FBorderColor = 0x979797;
    int FCornerRadius = 4;
    int FItemHeight = 22;
    int FPadding = 8;
};

}  // namespace nuv
