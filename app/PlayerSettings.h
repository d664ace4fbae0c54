#pragma once
// What the player chose: the keys, the sound and whether the game pauses
// when its window loses the focus. Kept in the score store under
// SoftWare\NuvBrikko\Settings: one value per command (its key names, as
// "Left KP_4") and one per option (1 or 0).
#include <functional>
#include <string>

#include "app/KeyBindings.h"

namespace nuv {

struct TPlayerSettings {
    TKeyBindings Keys;
    bool SoundOn = true;
    bool PauseOnFocusLoss = false;
    bool operator==(const TPlayerSettings&) const = default;
};

// The store's key path below HKEY_LOCAL_MACHINE.
extern const char* const kSettingsKey;

// Reads the stored settings. A value that cannot be read (a wrong type, a
// key name no key has, a key no player may choose) is told to report in one
// line, and its default is used; the other values are still read. A store
// that may only be read is read all the same, and told to report in one
// line that changes will not be kept.
TPlayerSettings LoadPlayerSettings(const std::function<void(const std::string&)>& report);
// Writes every value in one transaction; false, and nothing stored, when
// the store refuses.
bool SavePlayerSettings(const TPlayerSettings& settings);

}  // namespace nuv
