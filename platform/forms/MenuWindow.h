#pragma once
// TMenuWindow: the borderless window a popup menu shows its lines in. It
// never takes the keyboard focus: while it is open the menu routing hands
// it the key and pointer events of every window of the program, and the
// backend's pointer grab brings it the presses anywhere else on the screen.
#include <vector>

#include "platform/forms/Form.h"

namespace nuv {

class TMenuItem;
class TPopupMenu;

class TMenuWindow : public TForm {
public:
    // The pointer must move this far from where it was when the menu
    // opened before a release over an item counts without a press in the
    // menu: the release of the click that opened it chooses nothing.
    static constexpr int kReleaseSlop = 4;

    explicit TMenuWindow(TPopupMenu* menu);

    // Lays the menu's visible items out and shows the window with its
    // top-left corner at a screen point, flipped left or up where it would
    // leave the screen. owner is the window it belongs to: its losing the
    // focus closes the menu. False, and nothing shown, without a visible
    // item or when the pointer cannot be held (another program holds it).
    bool Open(TPoint at, TNativeWindow owner);
    // Hides the window and lets the pointer go; chosen is the item chosen
    // (null: dismissed). Nothing when it is not open.
    void Close(TMenuItem* chosen);
    bool IsOpen() const { return FOpen; }
    // The item chosen when it last closed; null when dismissed (or freed since).
    TMenuItem* Chosen() const { return FChosen; }
    // Lays out again in place after the items or the look changed, keeping
    // the selected item when it can still be chosen.
    void Relayout();

    // Input while open: keys, and pointer events of any window (positions
    // in screen coordinates).
    void MenuKeyDown(int key, TShiftState shift);
    void MenuMouse(const TBackendEvent& e);

    // The lines: the visible items, top to bottom.
    int LineCount() const { return static_cast<int>(FLines.size()); }
    TMenuItem* Line(int index) const { return FLines.at(static_cast<size_t>(index)).Item; }
    // A line's rectangle in window coordinates.
    TRect LineRect(int index) const;
    // The line at a point of the window, or -1.
    int LineAt(TPoint p) const;
    // The highlighted line, or -1.
    int Selected() const { return FSelected; }
    void Select(int index);

    void ReleaseDecoded() override;

protected:
    void Paint() override;
    void NativeWindowCreated() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TLine {
        TMenuItem* Item;
        int Top;
        int Height;
    };
    // Lines, size and outline from the menu's items and look.
    void Layout();
    // Selects the next line that can be chosen, step lines at a time from
    // the selected one (from an end when none is), wrapping round.
    void Step(int step);
    int Inset() const;
    void SetChosen(TMenuItem* item);

    TPopupMenu* FMenu;
    std::vector<TLine> FLines;
    std::vector<TRect> FBorder;
    int FCaptionLeft = 0;
    int FSelected = -1;
    bool FOpen = false;
    TMenuItem* FChosen = nullptr;
    TNativeWindow FOwnerWindow = 0;
    TPoint FOpenedAt;
    bool FMoved = false;         // the pointer left the point where it opened
    bool FPressedInside = false; // a button went down on the menu
};

}  // namespace nuv
