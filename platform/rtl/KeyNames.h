#pragma once
// Names of the keys a player may choose: the name a key is stored by (the
// X keysym's, e.g. "Left", "KP_4", "F5", "space") and the one shown to the
// player ("Left", "Num 4", "F5", "Space").
#include <optional>
#include <string>
#include <string_view>

namespace nuv {

// The stored name of a virtual key; empty for a key that has none.
std::string KeyName(int key);
// The virtual key a stored name stands for, in any letter case; nothing
// for a name no key has.
std::optional<int> KeyFromName(std::string_view name);
// What a menu or a settings window shows for the key.
std::string KeyDisplayName(int key);

}  // namespace nuv
