// The player's settings as the store may hold them after any hand edit:
// each stored value of any type and bytes, the controller buttons' among
// them, must read as tables that give no key or button to two commands and
// hold only keys and buttons a player may choose, with at most one line
// said per value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/PlayerSettings.h"
#include "fuzz/ScratchHive.h"
#include "platform/system/Registry.h"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {

const char* const kNames[] = {"NewGame",  "Pause",     "Continue", "PauseOrContinue", "Exit",    "TurnLeft",
                              "TurnRight", "MoveLeft", "MoveRight", "Drop", "Sound", "SoundOn", "PauseOnFocusLoss"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseScratchHive("settings");
    return 0;
}

// Values separated by 0xff bytes; each starts with a byte that picks its
// name and its key (the settings', or the controller's below it), and one
// that picks its type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nuv::RegDeleteTreeA(nuv::HKEY_LOCAL_MACHINE, nuv::kSettingsKey + 1);
    nuv::TRegistry settings, controller;
    settings.SetRootKey(nuv::HKEY_LOCAL_MACHINE);
    controller.SetRootKey(nuv::HKEY_LOCAL_MACHINE);
    if (!settings.OpenKey(nuv::kSettingsKey, true) ||
        !controller.OpenKey(std::string(nuv::kSettingsKey) + "\\" + nuv::kControllerSubkey, true))
        return 0;
    size_t values = 0;
    for (size_t at = 0; at + 2 <= size; ++values) {
        size_t end = at + 2;
        while (end < size && data[end] != 0xff)
            ++end;
        const char* name = kNames[data[at] % kNameCount];
        nuv::TRegistry& key = (data[at] / kNameCount) % 2 ? controller : settings;
        const nuv::DWORD type = data[at + 1] % 5;
        nuv::RegSetValueExA(key.CurrentKey(), name, 0, type, data + at + 2, static_cast<nuv::DWORD>(end - at - 2));
        at = end + 1;
    }
    settings.CloseKey();
    controller.CloseKey();

    size_t said = 0;
    const nuv::TPlayerSettings loaded = nuv::LoadPlayerSettings([&](const std::string&) { ++said; });
    if (said > values)
        std::abort();
    for (const nuv::TBindings* bindings : {&loaded.Keys, &loaded.Buttons})
        for (int c = 0; c < nuv::kBindableCommandCount; ++c)
            for (int i = 0; i < nuv::kBindingsPerCommand; ++i) {
                const int input = bindings->Input(static_cast<nuv::TGameCommand>(c), i);
                if (input == 0)
                    continue;
                if (!bindings->Bindable(input))
                    std::abort();
                auto slot = bindings->SlotOf(input);
                if (!slot || slot->Command != c || slot->Index != i)
                    std::abort();
            }
    return 0;
}
