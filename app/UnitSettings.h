#pragma once
// The settings window FSettings: a large elliptical skin holding the
// bindings (two keys and two game controller buttons for each command the
// player binds), the sound and pause options and two pads, Defaults and OK.
// It edits a copy of the player's settings; whoever shows it reads Settings
// back once it is closed, whichever way it was closed.
//
// The keyboard works the whole window: the arrows move the selection over
// the slots, the options and the pads; Enter or Space acts on it (a key
// slot then waits for the key to put there, a button slot for a controller
// button, the stick or the D-pad; Esc calls the wait off); Backspace or
// Delete empties a slot; Esc closes. A controller's A or Start closes it
// too, unless a button slot waits.
#include <optional>

#include "app/ControllerButtons.h"
#include "app/PlayerSettings.h"
#include "controls/NuvImagePanel.h"
#include "controls/NuvKeySlot.h"
#include "controls/NuvToggle.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "shape/NuvHole.h"
#include "shape/NuvMouseDragger.h"

namespace nuv {

class TFSettings : public TForm {
public:
    explicit TFSettings(TComponent* AOwner);

    TNuvHole* NuvHoleOval = nullptr;
    TNuvHole* NuvHoleBlock = nullptr;
    TNuvImagePanel* NuvImagePanelSettings = nullptr;
    TLabel* LabelCommands[kBindableCommandCount] = {};
    TNuvKeySlot* NuvKeySlots[kBindableCommandCount][kBindingsPerCommand] = {};
    TNuvKeySlot* NuvButtonSlots[kBindableCommandCount][kBindingsPerCommand] = {};
    TNuvToggle* NuvToggleSound = nullptr;
    TNuvToggle* NuvTogglePause = nullptr;
    TNuvImageButton* NuvImageButtonDefaults = nullptr;
    TNuvImageButton* NuvImageButtonOk = nullptr;
    TNuvMouseDragger* NuvMouseDragger1 = nullptr;

    // The window's own copy: shown at once, edited until it closes.
    void SetSettings(const TPlayerSettings& value);
    const TPlayerSettings& Settings() const { return FPlayerSettings; }

    TNuvKeySlot* Slot(TBindingSlot slot, TBindingKind kind = bkKeys) const
    {
        return (kind == bkKeys ? NuvKeySlots : NuvButtonSlots)[slot.Command][slot.Index];
    }
    // The slot waiting for a key or a button, if one is, and which it waits for.
    std::optional<TBindingSlot> WaitingSlot() const { return FWaiting; }
    TBindingKind WaitingFor() const { return FWaitingKind; }
    // What Enter would act on: a key slot, an option or a pad.
    TControl* SelectedControl() const { return ControlAt(FRow, FColumn); }

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormDeactivate(TObject* Sender);
    void FormController(TObject* Sender, const TBackendEvent& e);
    void NuvKeySlotClick(TObject* Sender);
    void NuvToggleChange(TObject* Sender);
    void NuvImageButtonDefaultsClick(TObject* Sender);
    // Closes the window; a game controller's A does the same.
    void NuvImageButtonOkClick(TObject* Sender);
    void NuvMouseDraggerMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    void CreateDesign();
    void CreateTable();
    TLabel* NewLabel(const char* name, TRect place, int fontHeight, TColor color, const std::string& caption);
    TNuvToggle* NewToggle(const char* name, TRect place, const char* caption);
    TNuvImageButton* NewPad(const char* name, TRect place, void (TFSettings::*onClick)(TObject*));
    TNuvKeySlot* NewSlot(const std::string& name, TRect place);
    TBindings& Bindings(TBindingKind kind) { return kind == bkKeys ? FPlayerSettings.Keys : FPlayerSettings.Buttons; }
    // The slot at a column of a command's row: the keys', then the buttons'.
    static TBindingKind KindOfColumn(int column) { return column < kBindingsPerCommand ? bkKeys : bkButtons; }

    // The selection's grid: a row of four slots for every command, a row
    // for each option, and the pads' row.
    int RowCount() const { return kBindableCommandCount + 3; }
    int ColumnCount(int row) const;
    TControl* ControlAt(int row, int column) const;
    void Select(int row, int column);
    void MoveSelection(int rows, int columns);
    void ActOnSelection(int key);

    void StartWaiting(TBindingSlot slot, TBindingKind kind, int key);
    void StopWaiting();
    // Handles a key pressed while a slot waits.
    void TakeKey(int key);
    void Bind(TBindingSlot slot, TBindingKind kind, int input);
    void ClearSlot(TBindingSlot slot, TBindingKind kind);
    // Shows the bindings as they are now; lost names the slot an input has
    // just left, the only one to show the lost look.
    void ShowKeys(std::optional<TBindingSlot> lost = std::nullopt, TBindingKind lostKind = bkKeys, int lostInput = 0);
    void ShowOptions();

    TPlayerSettings FPlayerSettings;
    std::optional<TBindingSlot> FWaiting;
    TBindingKind FWaitingKind = bkKeys;
    TControllerReader FControllerReader;
    // The key that started the wait, left alone until it is let go: a held
    // Enter repeats, and the repeat must not be taken for the key chosen.
    int FWaitStartKey = 0;
    int FRow = 0;
    int FColumn = 0;
};

extern TFSettings* FSettings;

}  // namespace nuv
