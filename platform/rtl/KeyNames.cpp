/*
 * Translates virtual key codes to X keysym names and back, and to the names shown on key caps.
 * Letters, digits, keypad digits and function keys are worked out from their code ranges, and
 * every other key comes from kNamed. A key found nowhere gives an empty name.
 */
#include "platform/rtl/KeyNames.h"

#include <cctype>

#include "platform/rtl/VirtualKeys.h"

namespace nuv {
namespace {

struct TNamedKey {
    int Key;
    const char* Name;     // the X keysym's name
    const char* Display;  // the key cap's
};

// Name and Display differ where the X name is not what a key cap shows, as with Return and Enter.
constexpr TNamedKey kNamed[] = {
    {VK_BACK, "BackSpace", "Backspace"}, {VK_TAB, "Tab", "Tab"},
    {VK_CLEAR, "Clear", "Clear"},        {VK_RETURN, "Return", "Enter"},
    {VK_PAUSE, "Pause", "Pause"},        {VK_ESCAPE, "Escape", "Esc"},
    {VK_SPACE, "space", "Space"},        {VK_PRIOR, "Prior", "Page Up"},
    {VK_NEXT, "Next", "Page Down"},      {VK_END, "End", "End"},
    {VK_HOME, "Home", "Home"},           {VK_LEFT, "Left", "Left"},
    {VK_UP, "Up", "Up"},                 {VK_RIGHT, "Right", "Right"},
    {VK_DOWN, "Down", "Down"},           {VK_INSERT, "Insert", "Insert"},
    {VK_DELETE, "Delete", "Delete"},     {VK_APPS, "Menu", "Menu"},
    {VK_MULTIPLY, "KP_Multiply", "Num *"}, {VK_ADD, "KP_Add", "Num +"},
    {VK_SUBTRACT, "KP_Subtract", "Num -"}, {VK_DECIMAL, "KP_Decimal", "Num ."},
    {VK_DIVIDE, "KP_Divide", "Num /"},
};

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string KeyName(int key)
{
    // Letters and digits are named by their own code: key 'A' gives "A".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // VK_NUMPAD0 + 3 gives "KP_3", and VK_F1 + 4 gives "F5".
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return "KP_" + std::to_string(key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F12)
        return "F" + std::to_string(key - VK_F1 + 1);
    for (const TNamedKey& named : kNamed)
        if (named.Key == key)
            return named.Name;
    return {};
}

std::optional<int> KeyFromName(std::string_view name)
{
    // A single letter or digit in either case is its own upper-case code: "a" gives 'A'.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    // Keypad and function names are matched by generating each one, so the search ignores case
    // just as the table search does: "f5" finds VK_F1 + 4.
    for (int key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key)
        if (SameName(name, KeyName(key)))
            return key;
    for (int key = VK_F1; key <= VK_F12; ++key)
        if (SameName(name, KeyName(key)))
            return key;
    for (const TNamedKey& named : kNamed)
        if (SameName(name, named.Name))
            return named.Key;
    return std::nullopt;
}

std::string KeyDisplayName(int key)
{
    // Keypad digits show as "Num 3"; letters, digits and function keys fall back to their keysym
    // name.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const TNamedKey& named : kNamed)
        if (named.Key == key)
            return named.Display;
    return KeyName(key);
}

}  // namespace nuv
