/*
 * Holds the main window's key table: two virtual keys for each command in FKeys, with 0 meaning
 * none, filled from kCommands' Defaults. SlotOf scans commands, then places, in order, and Bind
 * uses it so that a moved key leaves its old place empty and no key sits in two places.
 */
#include "app/KeyBindings.h"

#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {

// The main window's keys as they always were, in the order of its
// command handlers; M for the sound is the one key added.
constexpr TGameCommandInfo kCommands[kGameCommandCount] = {
    {"NewGame", "New game", {VK_F5, 0}},
    {"Pause", "Pause", {VK_F6, 0}},
    {"Continue", "Continue", {VK_F7, 0}},
    {"Exit", "Exit", {VK_ESCAPE, 0}},
    {"TurnLeft", "Turn left", {VK_UP, VK_NUMPAD8}},
    {"TurnRight", "Turn right", {VK_DOWN, VK_NUMPAD2}},
    {"MoveLeft", "Move left", {VK_LEFT, VK_NUMPAD4}},
    {"MoveRight", "Move right", {VK_RIGHT, VK_NUMPAD6}},
    {"Drop", "Drop", {VK_RETURN, VK_SPACE}},
    {"Sound", "Sound on/off", {'M', 0}},
};

}  // namespace

const TGameCommandInfo& GameCommandInfo(TGameCommand command) { return kCommands[command]; }

void TKeyBindings::ResetDefaults()
{
    for (int c = 0; c < kGameCommandCount; ++c)
        for (int i = 0; i < kKeysPerCommand; ++i)
            FKeys[c][i] = kCommands[c].Defaults[i];
}

std::optional<TKeySlot> TKeyBindings::SlotOf(int key) const
{
    // 0 marks an empty place, so it is never reported as bound.
    if (key == 0)
        return std::nullopt;
    for (int c = 0; c < kGameCommandCount; ++c)
        for (int i = 0; i < kKeysPerCommand; ++i)
            if (FKeys[c][i] == key)
                return TKeySlot{static_cast<TGameCommand>(c), i};
    return std::nullopt;
}

std::optional<TGameCommand> TKeyBindings::CommandOf(int key) const
{
    if (auto slot = SlotOf(key))
        return slot->Command;
    return std::nullopt;
}

std::optional<TKeySlot> TKeyBindings::Bind(TKeySlot slot, int key)
{
    if (!Bindable(key))
        return std::nullopt;
    std::optional<TKeySlot> left = SlotOf(key);
    // Binding a key to its own place changes nothing and returns no left slot.
    if (left && *left == slot)
        return std::nullopt;
    if (left)
        Clear(*left);
    // The old place is cleared first, so SlotOf afterwards finds the key only here.
    FKeys[slot.Command][slot.Index] = key;
    return left;
}

bool TKeyBindings::Bindable(int key)
{
    switch (key) {
    case 0:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_APPS:
        return false;
    default:
        // Keys outside 1..255, negative ones included, are refused.
        return key > 0 && key < 256;
    }
}

}  // namespace nuv
