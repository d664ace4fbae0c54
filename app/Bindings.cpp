/*
 * Holds a key or controller-button table as kBindingsPerCommand inputs for each bindable command,
 * with 0 marking an empty place. ResetDefaults fills it from the command table by kind. SlotOf
 * scans commands, then places, in order, and Bind uses it to move an input so it stays in one
 * place only.
 */
#include "app/Bindings.h"

#include "app/ControllerButtons.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {

void TBindings::ResetDefaults()
{
    for (int c = 0; c < kBindableCommandCount; ++c) {
        const TGameCommandInfo& info = GameCommandInfo(static_cast<TGameCommand>(c));
        for (int i = 0; i < kBindingsPerCommand; ++i)
            FInputs[c][i] = FKind == bkKeys ? info.Keys[i] : info.Buttons[i];
    }
}

void TBindings::ClearAll()
{
    for (auto& inputs : FInputs)
        inputs.fill(0);
}

std::optional<TBindingSlot> TBindings::SlotOf(int input) const
{
    // 0 marks an empty place, so it must not match the first empty slot.
    if (input == 0)
        return std::nullopt;
    for (int c = 0; c < kBindableCommandCount; ++c)
        for (int i = 0; i < kBindingsPerCommand; ++i)
            if (FInputs[c][i] == input)
                return TBindingSlot{static_cast<TGameCommand>(c), i};
    return std::nullopt;
}

std::optional<TGameCommand> TBindings::CommandOf(int input) const
{
    if (auto slot = SlotOf(input))
        return slot->Command;
    return std::nullopt;
}

std::optional<TBindingSlot> TBindings::Bind(TBindingSlot slot, int input)
{
    if (!Bindable(input))
        return std::nullopt;
    std::optional<TBindingSlot> left = SlotOf(input);
    // Binding an input to the place it already holds changes nothing and returns no left slot.
    if (left && *left == slot)
        return std::nullopt;
    if (left)
        Clear(*left);
    FInputs[slot.Command][slot.Index] = input;
    return left;
}

bool TBindings::Bindable(int input) const
{
    // cbNone is 0 and kControllerButtonCount is one past the last button, so only cbA to
    // cbStickRight pass.
    if (FKind == bkButtons)
        return input > cbNone && input < kControllerButtonCount;
    return KeyBindable(input);
}

bool TBindings::KeyBindable(int key)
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
        // Only 1 to 255 pass; negative keys and 256 or more cannot be bound.
        return key > 0 && key < 256;
    }
}

}  // namespace nuv
