/*
 * Maps keysyms to virtual keys. Letters of either case, digits and F1 to F12 are handled by
 * arithmetic on their keysym ranges, and everything else by a linear search of kKeys. A symbol
 * found nowhere gives 0.
 */
#include "platform/backend/KeySyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {

struct TKeyName {
    uint32_t Sym;
    int Key;
};

// Several symbols share one virtual key: both Shifts, both Controls, both Alts and
// ISO_Level3_Shift as VK_MENU, keypad Enter as VK_RETURN, and ISO_Left_Tab, Tab under Shift, as
// VK_TAB.
constexpr TKeyName kKeys[] = {
    // Num Lock on: the keypad's digits and decimal point.
    {XKB_KEY_KP_0, VK_NUMPAD0}, {XKB_KEY_KP_1, VK_NUMPAD1}, {XKB_KEY_KP_2, VK_NUMPAD2},
    {XKB_KEY_KP_3, VK_NUMPAD3}, {XKB_KEY_KP_4, VK_NUMPAD4}, {XKB_KEY_KP_5, VK_NUMPAD5},
    {XKB_KEY_KP_6, VK_NUMPAD6}, {XKB_KEY_KP_7, VK_NUMPAD7}, {XKB_KEY_KP_8, VK_NUMPAD8},
    {XKB_KEY_KP_9, VK_NUMPAD9}, {XKB_KEY_KP_Decimal, VK_DECIMAL}, {XKB_KEY_KP_Separator, VK_DECIMAL},
    // Num Lock off: the keypad moves.
    {XKB_KEY_KP_Insert, VK_INSERT}, {XKB_KEY_KP_End, VK_END}, {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Next, VK_NEXT}, {XKB_KEY_KP_Left, VK_LEFT}, {XKB_KEY_KP_Begin, VK_CLEAR},
    {XKB_KEY_KP_Right, VK_RIGHT}, {XKB_KEY_KP_Home, VK_HOME}, {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Prior, VK_PRIOR}, {XKB_KEY_KP_Delete, VK_DELETE},
    // The keypad's other keys, either way.
    {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_KP_Add, VK_ADD}, {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY}, {XKB_KEY_KP_Divide, VK_DIVIDE}, {XKB_KEY_KP_Space, VK_SPACE},
    // The rest of the keyboard.
    {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_Escape, VK_ESCAPE}, {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Left, VK_LEFT}, {XKB_KEY_Up, VK_UP}, {XKB_KEY_Right, VK_RIGHT}, {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Prior, VK_PRIOR}, {XKB_KEY_Next, VK_NEXT}, {XKB_KEY_End, VK_END}, {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Insert, VK_INSERT}, {XKB_KEY_Delete, VK_DELETE}, {XKB_KEY_Clear, VK_CLEAR},
    {XKB_KEY_Shift_L, VK_SHIFT}, {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU}, {XKB_KEY_Alt_R, VK_MENU}, {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Pause, VK_PAUSE}, {XKB_KEY_Caps_Lock, VK_CAPITAL}, {XKB_KEY_Menu, VK_APPS},
};

}  // namespace

int VirtualKeyOfKeysym(uint32_t keysym)
{
    // Both cases of a letter give its capital: XKB_KEY_q and XKB_KEY_Q both give 'Q'.
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return 'A' + static_cast<int>(keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
        return 'A' + static_cast<int>(keysym - XKB_KEY_A);
    // keysym - XKB_KEY_0 is the digit, so XKB_KEY_7 gives '7'.
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return '0' + static_cast<int>(keysym - XKB_KEY_0);
    // XKB_KEY_F5 gives VK_F1 + 4. F13 and higher are outside this range and absent from the table,
    // so they give 0.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12)
        return VK_F1 + static_cast<int>(keysym - XKB_KEY_F1);
    // Only symbols outside the ranges above reach the table, and the first match wins.
    for (const TKeyName& name : kKeys)
        if (name.Sym == keysym)
            return name.Key;
    return 0;
}

}  // namespace nuv
