#pragma once
// What the player chose: the keys, the controller buttons, the sound and
// whether the game pauses when its window loses the focus. Kept in the
// score store under SoftWare\NuvBrikko\Settings: one value per command (its
// key names, as "Left KP_4"), one per option (1 or 0), and below it, under
// Controller, one per command (its buttons' names, as "dpleft leftx-").
#include <functional>
#include <string>

#include "app/Bindings.h"

namespace nuv {

struct TPlayerSettings {
    TBindings Keys{bkKeys};
    TBindings Buttons{bkButtons};
    bool SoundOn = true;
    bool PauseOnFocusLoss = false;
    bool operator==(const TPlayerSettings&) const = default;
};

// The store's key path below HKEY_LOCAL_MACHINE.
extern const char* const kSettingsKey;
// The controller buttons' key below it.
extern const char* const kControllerSubkey;

// Reads the stored settings. A value that cannot be read (a wrong type, a
// name no key or button has, a key no player may choose) is told to report
// in one line, and its default is used; the other values are still read. A
// store that may only be read is read all the same, and told to report in
// one line that changes will not be kept.
TPlayerSettings LoadPlayerSettings(const std::function<void(const std::string&)>& report);
// Writes the values that differ between before and after, and only those,
// in one transaction over what the store holds then: another copy of the
// game that changed another setting meanwhile keeps its change. False, and
// nothing stored, when the store refuses.
bool SavePlayerSettings(const TPlayerSettings& before, const TPlayerSettings& after);

}  // namespace nuv
