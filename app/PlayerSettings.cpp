#include "app/PlayerSettings.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/ControllerButtons.h"
#include "platform/rtl/KeyNames.h"
#include "platform/system/Hive.h"
#include "platform/system/Registry.h"

namespace nuv {

const char* const kSettingsKey = "\\SoftWare\\NuvBrikko\\Settings";
const char* const kControllerSubkey = "Controller";

namespace {

constexpr const char* kSoundOn = "SoundOn";
constexpr const char* kPauseOnFocusLoss = "PauseOnFocusLoss";

// The length of the well-formed UTF-8 character at text[at] that is no
// control character, or 0: an overlong form, a surrogate, a code point past
// U+10FFFF, a stray or missing continuation byte, or C1 controls (which some
// terminals obey as they do C0 ones).
size_t PrintableCharacter(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    if (length == 0 || at + length > text.size())
        return 0;
    uint32_t code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3f);
    }
    constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code <= 0x9f)
        return 0;
    return length;
}

// Quoted for a terminal: a stored value may hold any bytes. Control bytes
// and bytes that are no UTF-8 are written as \xNN, so that neither reaches
// the terminal raw.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char ch = static_cast<unsigned char>(text[at]);
        const size_t length = ch == '"' || ch == '\\' ? 0 : PrintableCharacter(text, at);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", ch);
            out += escaped;
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out + "\"";
}

// What a binding table's stored values name: keys, or controller buttons.
struct TInputNames {
    const char* Subkey;   // below the settings key; "" for the keys
    const char* Noun;     // "key", "controller button"
    const char* Plural;   // "keys", "buttons"
    std::optional<int> (*FromName)(const std::string& name);
    std::string (*Name)(int input);
};

std::optional<int> KeyOf(const std::string& name) { return KeyFromName(name); }
std::optional<int> ButtonOf(const std::string& name)
{
    if (auto button = ButtonFromName(name))
        return *button;
    return std::nullopt;
}
std::string NameOfButton(int button) { return ButtonName(button); }

const TInputNames kKeyNames = {"", "key", "keys", KeyOf, KeyName};
const TInputNames kButtonNames = {kControllerSubkey, "controller button", "buttons", ButtonOf, NameOfButton};

const TInputNames& NamesOf(const TBindings& bindings) { return bindings.Kind() == bkKeys ? kKeyNames : kButtonNames; }

// The inputs a stored value names, or why it names none.
struct TStoredInputs {
    std::vector<int> Inputs;
    std::string Error;
};

TStoredInputs ParseInputs(const std::string& text, const TBindings& bindings)
{
    const TInputNames& names = NamesOf(bindings);
    TStoredInputs out;
    // Split by hand: a string stream would bring the whole of iostreams and
    // locales into a program that links its C++ library statically.
    const auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    for (size_t at = 0; at < text.size();) {
        if (space(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !space(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        at = end;
        std::optional<int> input = names.FromName(word);
        if (!input)
            return {{}, Quoted(word) + " is no " + names.Noun + "'s name"};
        if (!bindings.Bindable(*input))
            return {{}, Quoted(word) + " cannot be chosen"};
        for (int seen : out.Inputs)
            if (seen == *input)
                return {{}, Quoted(word) + " is named twice"};
        out.Inputs.push_back(*input);
    }
    if (out.Inputs.size() > kBindingsPerCommand)
        return {{}, "it names more than " + std::to_string(kBindingsPerCommand) + " " + names.Plural};
    return out;
}

// The value a command's inputs are stored as: their names, a space between.
std::string StoredText(const TBindings& bindings, TGameCommand command)
{
    std::string text;
    for (int i = 0; i < kBindingsPerCommand; ++i)
        if (int input = bindings.Input(command, i))
            text += (text.empty() ? "" : " ") + NamesOf(bindings).Name(input);
    return text;
}

// A stored value as one query brings it: its type and bytes. Settings are
// short; a longer value is as unusable as a wrong one.
struct TStoredValue {
    DWORD Type = REG_NONE;
    std::string Bytes;
    bool TooLong = false;
};

std::optional<TStoredValue> ReadValue(HKEY key, const char* name)
{
    TStoredValue value;
    BYTE buffer[256];
    DWORD size = sizeof buffer;
    const LONG result = RegQueryValueExA(key, name, nullptr, &value.Type, buffer, &size);
    if (result == ERROR_MORE_DATA) {
        value.TooLong = true;
        return value;
    }
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    value.Bytes.assign(reinterpret_cast<const char*>(buffer), size);
    return value;
}

void ReadOption(HKEY key, const char* name, bool& value, const std::function<void(const std::string&)>& report)
{
    std::optional<TStoredValue> stored = ReadValue(key, name);
    if (!stored)
        return;
    if (stored->Type != REG_DWORD || stored->Bytes.size() != 4) {
        report(std::string("the setting ") + name + " is not a number; its default is used");
        return;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(stored->Bytes.data());
    const auto number = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    if (number != 0 && number != 1) {
        report(std::string("the setting ") + name + " is " + std::to_string(number) +
               ", neither 0 nor 1; its default is used");
        return;
    }
    value = number == 1;
}

// Reads a binding table's values from key. The commands stored well are
// bound first, so that a command that falls back to its defaults does not
// take an input the player gave to another.
void ReadBindings(HKEY key, TBindings& bindings, const std::function<void(const std::string&)>& report)
{
    const TInputNames& names = NamesOf(bindings);
    const std::string prefix = std::string("the setting ") + (*names.Subkey ? names.Subkey + std::string("\\") : "");
    bool fromStore[kBindableCommandCount] = {};
    const TBindings defaults(bindings.Kind());
    bindings.ClearAll();
    for (int c = 0; c < kBindableCommandCount; ++c) {
        const auto command = static_cast<TGameCommand>(c);
        const char* name = GameCommandInfo(command).Name;
        std::optional<TStoredValue> value = ReadValue(key, name);
        if (!value)
            continue;
        if (value->Type != REG_SZ || value->TooLong) {
            report(prefix + name + (value->TooLong ? " is too long" : " is not text") + "; its default " +
                   names.Plural + " are used");
            continue;
        }
        // Text up to its terminator, as a string read gives it.
        const std::string text = value->Bytes.substr(0, value->Bytes.find('\0'));
        TStoredInputs stored = ParseInputs(text, bindings);
        for (int input : stored.Inputs)
            if (stored.Error.empty() && bindings.SlotOf(input))
                stored.Error = Quoted(names.Name(input)) + " is another command's " + names.Noun;
        if (!stored.Error.empty()) {
            report(prefix + name + " " + Quoted(text) + " cannot be used: " + stored.Error + "; its default " +
                   names.Plural + " are used");
            continue;
        }
        for (size_t i = 0; i < stored.Inputs.size(); ++i)
            bindings.Bind({command, static_cast<int>(i)}, stored.Inputs[i]);
        fromStore[c] = true;
    }
    for (int c = 0; c < kBindableCommandCount; ++c) {
        if (fromStore[c])
            continue;
        const auto command = static_cast<TGameCommand>(c);
        int index = 0;
        for (int i = 0; i < kBindingsPerCommand; ++i)
            if (int input = defaults.Input(command, i); input && !bindings.SlotOf(input))
                bindings.Bind({command, index++}, input);
    }
}

}  // namespace

TPlayerSettings LoadPlayerSettings(const std::function<void(const std::string&)>& report)
{
    TPlayerSettings settings;
    // Read at every start: a store that may only be read is said once, as
    // nothing changed in this run can be kept.
    LONG error = ERROR_SUCCESS;
    if (const THive* hive = THive::Acquire(error); hive && hive->ReadOnly())
        report("the score store " + THive::Path() + " can only be read (" + hive->ReadOnlyCause() +
               "): its settings and best score are used, and changes will not be kept");
    HKEY store = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey + 1, 0, KEY_READ, &store) != ERROR_SUCCESS)
        return settings;
    ReadBindings(store, settings.Keys, report);
    HKEY controller = nullptr;
    if (RegOpenKeyExA(store, kControllerSubkey, 0, KEY_READ, &controller) == ERROR_SUCCESS) {
        ReadBindings(controller, settings.Buttons, report);
        RegCloseKey(controller);
    }
    ReadOption(store, kSoundOn, settings.SoundOn, report);
    ReadOption(store, kPauseOnFocusLoss, settings.PauseOnFocusLoss, report);
    RegCloseKey(store);
    return settings;
}

namespace {

// The commands whose inputs differ, into reg's current key.
void WriteChanged(TRegistry& reg, const TBindings& before, const TBindings& after)
{
    for (int c = 0; c < kBindableCommandCount; ++c) {
        const auto command = static_cast<TGameCommand>(c);
        if (StoredText(before, command) != StoredText(after, command))
            reg.WriteString(GameCommandInfo(command).Name, StoredText(after, command));
    }
}

}  // namespace

bool SavePlayerSettings(const TPlayerSettings& before, const TPlayerSettings& after)
{
    if (before == after)
        return true;
    if (RegBeginUpdate() != ERROR_SUCCESS)
        return false;
    bool written = false;
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKey(kSettingsKey, true)) {
            WriteChanged(reg, before.Keys, after.Keys);
            if (before.SoundOn != after.SoundOn)
                reg.WriteInteger(kSoundOn, after.SoundOn ? 1 : 0);
            if (before.PauseOnFocusLoss != after.PauseOnFocusLoss)
                reg.WriteInteger(kPauseOnFocusLoss, after.PauseOnFocusLoss ? 1 : 0);
            written = before.Buttons == after.Buttons || reg.OpenKey(kControllerSubkey, true);
            if (written)
                WriteChanged(reg, before.Buttons, after.Buttons);
        }
    } catch (const ERegistryException&) {
        written = false;
    }
    return RegEndUpdate(written) == ERROR_SUCCESS && written;
}

}  // namespace nuv
