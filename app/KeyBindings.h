#pragma once
// The main window's key table: which keys give each of its commands, up to
// two per command, and no key to two commands. Plain data, so the settings
// window edits a copy and the store reads and writes it by key names.
#include <array>
#include <optional>

namespace nuv {

enum TGameCommand {
    gcNewGame, gcPause, gcContinue, gcExit,
    gcTurnLeft, gcTurnRight, gcMoveLeft, gcMoveRight, gcDrop,
    gcSound,
};
constexpr int kGameCommandCount = gcSound + 1;
constexpr int kKeysPerCommand = 2;

struct TGameCommandInfo {
    const char* Name;     // the value it is stored under
    const char* Caption;  // what the player reads
    int Defaults[kKeysPerCommand];  // virtual keys, 0 for none
};
const TGameCommandInfo& GameCommandInfo(TGameCommand command);

// One key place: a command's first (0) or second (1) key.
struct TKeySlot {
    TGameCommand Command = gcNewGame;
    int Index = 0;
    bool operator==(const TKeySlot&) const = default;
};

class TKeyBindings {
public:
    // The game's own table.
    TKeyBindings() { ResetDefaults(); }
    void ResetDefaults();

    // The virtual key in a slot, 0 when empty.
    int Key(TKeySlot slot) const { return FKeys[slot.Command][slot.Index]; }
    int Key(TGameCommand command, int index) const { return FKeys[command][index]; }
    // The command a key gives, if any.
    std::optional<TGameCommand> CommandOf(int key) const;
    // Where the key is bound, if anywhere.
    std::optional<TKeySlot> SlotOf(int key) const;

    // Puts key in slot. A key bound elsewhere moves here: the slot it left
    // is returned (and is empty now). A key that cannot be bound changes
    // nothing.
    std::optional<TKeySlot> Bind(TKeySlot slot, int key);
    void Clear(TKeySlot slot) { FKeys[slot.Command][slot.Index] = 0; }

    // Keys a player may choose: not Shift, Ctrl, Alt, Caps Lock or the Menu
    // key, which the program keeps for itself.
    static bool Bindable(int key);

    bool operator==(const TKeyBindings&) const = default;

private:
    std::array<std::array<int, kKeysPerCommand>, kGameCommandCount> FKeys{};
};

}  // namespace nuv
