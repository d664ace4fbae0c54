#pragma once
// A binding table: which inputs (keys, or controller buttons) give each of
// the commands a player binds, up to two per command, and no input to two
// commands. Plain data, so the settings window edits a copy and the store
// reads and writes it by the inputs' names.
#include <array>
#include <optional>

#include "app/GameCommands.h"

namespace nuv {

// One place of the table: a command's first (0) or second (1) input.
struct TBindingSlot {
    TGameCommand Command = gcNewGame;
    int Index = 0;
    bool operator==(const TBindingSlot&) const = default;
};

enum TBindingKind { bkKeys, bkButtons };

class TBindings {
public:
    // The commands' defaults, from the table of commands.
    explicit TBindings(TBindingKind kind = bkKeys) : FKind(kind) { ResetDefaults(); }
    void ResetDefaults();
    TBindingKind Kind() const { return FKind; }

    // The input in a slot, 0 when empty.
    int Input(TBindingSlot slot) const { return FInputs[slot.Command][slot.Index]; }
    int Input(TGameCommand command, int index) const { return FInputs[command][index]; }
    // The command an input gives, if any.
    std::optional<TGameCommand> CommandOf(int input) const;
    // Where the input is bound, if anywhere.
    std::optional<TBindingSlot> SlotOf(int input) const;

    // Puts input in slot. An input bound elsewhere moves here: the slot it
    // left is returned (and is empty now). An input that cannot be bound
    // changes nothing.
    std::optional<TBindingSlot> Bind(TBindingSlot slot, int input);
    void Clear(TBindingSlot slot) { FInputs[slot.Command][slot.Index] = 0; }
    void ClearAll();

    // Inputs a player may bind: for keys, not Shift, Ctrl, Alt, Caps Lock
    // or the Menu key, which the program keeps for itself; for controller
    // buttons, any of them.
    bool Bindable(int input) const;
    static bool KeyBindable(int key);

    bool operator==(const TBindings&) const = default;

private:
    TBindingKind FKind;
    std::array<std::array<int, kBindingsPerCommand>, kBindableCommandCount> FInputs{};
};

}  // namespace nuv
