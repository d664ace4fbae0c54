// nuvreg: the player's window into the game's registry hive, e.g. to reset
// the best score:  nuvreg delete 'HKLM\SoftWare\NuvBrikko' Scores
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/system/Hive.h"
#include "platform/system/WinReg.h"

using namespace nuv;

namespace {

// Each code is the process exit status, matching the help text; exOk being 0 is what lets callers
// write `if (int code = ...)` and go on only on success.
enum TExit { exOk = 0, exNotFound = 1, exUsage = 2, exFailed = 3 };

const char* const kHelp =
    "usage: nuvreg [--hive FILE] COMMAND ...\n"
    "\n"
    "  list   [KEY]                 sub-keys and values of KEY (root keys without KEY)\n"
    "  read   KEY VALUE             print a value's data\n"
    "  write  KEY VALUE TYPE DATA   store a value, creating KEY if needed;\n"
    "                               TYPE is sz, expand_sz, dword (0 to 4294967295;\n"
    "                               -2147483648 to -1 store the same bits) or binary (hex bytes)\n"
    "  delete KEY [VALUE]           delete a value, or KEY with everything below it\n"
    "\n"
    "KEY starts with a root key: HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER (HKCU),\n"
    "HKEY_CLASSES_ROOT (HKCR), HKEY_USERS (HKU) or HKEY_CURRENT_CONFIG (HKCC),\n"
    "then '\\' and the key path, e.g. 'HKLM\\SoftWare\\NuvBrikko'.\n"
    "The hive is $NUVBRIKKO_REGISTRY, else ${XDG_CONFIG_HOME:-~/.config}/nuvbrikko/registry.sqlite3.\n"
    "\n"
    "Exit status: 0 done, 1 key or value not found, 2 usage error, 3 the hive failed.\n";

// Ties a root key's long and short spelling to one handle, so either name on the command line
// reaches the same root.
struct TRoot {
    const char* Long;
    const char* Short;
    HKEY Key;
};

// `list` with no KEY prints the roots in this order.
const TRoot kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
};

// Returns its code so callers can report and leave in one `return Fail(...)`.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "nuvreg: %s\n", message.c_str());
    return code;
}

std::string Describe(LONG error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_ACCESS_DENIED: return "access denied (is the hive read-only?)";
    case ERROR_BADDB:
    case ERROR_CANTOPEN: return "the hive " + THive::Path() + " cannot be used: " + THive::LastFailure();
    case ERROR_DISK_FULL:
    case ERROR_REGISTRY_IO_FAILED:
    case ERROR_NOT_ENOUGH_MEMORY: return "the hive " + THive::Path() + " failed: " + THive::LastFailure();
    case ERROR_KEY_DELETED: return "the key was deleted meanwhile";
    case ERROR_BAD_PATHNAME: return "bad key path";
    case ERROR_INVALID_PARAMETER: return "invalid name";
    default: return "unexpected failure (code " + std::to_string(error) + ")";
    }
}

// Maps a registry status to an exit code: success gives 0, ERROR_FILE_NOT_FOUND gives 1 and any
// other failure gives 3. A usage error (2) never comes from here.
int Result(LONG error, const std::string& what)
{
    if (error == ERROR_SUCCESS)
        return exOk;
    return Fail(error == ERROR_FILE_NOT_FOUND ? exNotFound : exFailed, what + ": " + Describe(error));
}

// "HKLM\A\B" into its root key and path; false for an unknown root.
bool SplitKey(const std::string& text, HKEY& root, std::string& path)
{
    // Everything before the first backslash is the root, the rest is the path. "HKLM\A\B" gives
    // root HKLM and path "A\B"; plain "HKLM" finds no slash, so head is the whole text and path is
    // empty.
    size_t slash = text.find('\\');
    std::string head = text.substr(0, slash);
    path = slash == std::string::npos ? "" : text.substr(slash + 1);
    for (const TRoot& r : kRoots)
        if (SameText(head, r.Long) || SameText(head, r.Short)) {
            root = r.Key;
            return true;
        }
    return false;
}

// On exOk, key holds an open handle the caller must close. With create set, missing keys on the
// path are made, which is what lets `write` create KEY. An empty path names the root key itself.
int OpenKey(const std::string& text, bool create, HKEY& key)
{
    HKEY root = nullptr;
    std::string path;
    if (!SplitKey(text, root, path))
        return Fail(exUsage, "unknown root key in '" + text + "' (try --help)");
    LONG error = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
                        : RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    return Result(error, "key '" + text + "'");
}

std::string Hex(const std::vector<uint8_t>& data)
{
    std::string text;
    // Room for one separator, two hex digits and the terminator. For {0x0a, 0xff} the result is
    // "0a ff".
    char byte[4];
    for (uint8_t b : data) {
        std::snprintf(byte, sizeof byte, "%s%02x", text.empty() ? "" : " ", b);
        text += byte;
    }
    return text;
}

const char* TypeName(DWORD type)
{
    switch (type) {
    case REG_SZ: return "sz";
    case REG_EXPAND_SZ: return "expand_sz";
    case REG_DWORD: return "dword";
    case REG_BINARY: return "binary";
    default: return "other";
    }
}

// Strings are cut at their first NUL, so the terminator ParseData stores is not printed. A DWORD
// whose data is not exactly 4 bytes, and every other type, falls back to hex.
std::string Show(DWORD type, const std::vector<uint8_t>& data)
{
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text(data.begin(), data.end());
        return text.substr(0, text.find('\0'));
    }
    if (type == REG_DWORD && data.size() == 4) {
        uint32_t value = 0;
        std::memcpy(&value, data.data(), 4);
        return std::to_string(value);
    }
    return Hex(data);
}

int List(const std::vector<std::string>& args)
{
    if (args.empty()) {
        for (const TRoot& r : kRoots)
            std::printf("%s\\\n", r.Long);
        return exOk;
    }
    HKEY key = nullptr;
    if (int code = OpenKey(args[0], false, key))
        return code;
    char name[256];
    // Sub-keys are enumerated by index until ERROR_NO_MORE_ITEMS. The name length is reset on each
    // pass because the call overwrites it with the length it found.
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        LONG error = RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        if (error != ERROR_SUCCESS)
            return Result(error, "listing '" + args[0] + "'");
        std::printf("%s\\\n", name);
    }
    std::vector<char> valueName(16384);
    // Each value takes two calls. The first, with no data buffer, only reports the type and the
    // data size. The second fills a buffer of that size.
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(valueName.size()), type = 0, size = 0;
        LONG error = RegEnumValueA(key, i, valueName.data(), &length, nullptr, &type, nullptr, &size);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        std::vector<uint8_t> data(size);
        if (error == ERROR_SUCCESS) {
            // The first call left the name's length in `length`, so the buffer size must be
            // restored before asking again.
            length = static_cast<DWORD>(valueName.size());
            error = RegEnumValueA(key, i, valueName.data(), &length, nullptr, &type, data.data(), &size);
        }
        if (error != ERROR_SUCCESS)
            return Result(error, "listing '" + args[0] + "'");
        std::printf("%s\t%s\t%s\n", valueName.data(), TypeName(type), Show(type, data).c_str());
    }
    RegCloseKey(key);
    return exOk;
}

int Read(const std::vector<std::string>& args)
{
    HKEY key = nullptr;
    if (int code = OpenKey(args[0], false, key))
        return code;
    DWORD type = 0, size = 0;
    // Read uses the same size-then-fetch pattern as List. The key is closed before Result, so the
    // handle is released on both the success and the failure path.
    LONG error = RegQueryValueExA(key, args[1].c_str(), nullptr, &type, nullptr, &size);
    std::vector<uint8_t> data(size);
    if (error == ERROR_SUCCESS)
        error = RegQueryValueExA(key, args[1].c_str(), nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (int code = Result(error, "value '" + args[1] + "'"))
        return code;
    std::printf("%s\n", Show(type, data).c_str());
    return exOk;
}

bool ParseData(const std::string& type, const std::string& text, DWORD& regType, std::vector<uint8_t>& data)
{
    // The stored string gets a terminating NUL, so "abc" becomes 4 bytes.
    if (type == "sz" || type == "expand_sz") {
        regType = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        data.assign(text.begin(), text.end());
        data.push_back(0);
        return true;
    }
    if (type == "dword") {
        int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars accepts no leading '+' or space, and the end check rejects trailing text such
        // as "12x". The accepted range joins the signed and unsigned 32-bit ranges.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < INT32_MIN ||
            value > UINT32_MAX)
            return false;
        // A negative value keeps its two's-complement bits: -1 becomes 0xFFFFFFFF and reads back
        // as 4294967295.
        auto bits = static_cast<uint32_t>(value);
        regType = REG_DWORD;
        data.resize(4);
        std::memcpy(data.data(), &bits, 4);
        return true;
    }
    if (type == "binary") {
        regType = REG_BINARY;
        std::string digits;
        // Whitespace anywhere is dropped, so "0A ff" becomes the digits "0Aff" and then the bytes
        // {0x0a, 0xff}. An odd digit count or a non-hex character is refused. Empty text gives
        // zero bytes and still succeeds.
        for (char c : text)
            if (!std::isspace(static_cast<unsigned char>(c)))
                digits += c;
        if (digits.size() % 2 != 0 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        for (size_t i = 0; i < digits.size(); i += 2)
            data.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        return true;
    }
    return false;
}

int Write(const std::vector<std::string>& args)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    // Parsing comes before opening the key, so a bad DATA fails without creating KEY.
    if (!ParseData(args[2], args[3], type, data))
        return Fail(exUsage, "cannot store '" + args[3] + "' as type '" + args[2] + "' (try --help)");
    HKEY key = nullptr;
    if (int code = OpenKey(args[0], true, key))
        return code;
    LONG error = RegSetValueExA(key, args[1].c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return Result(error, "writing '" + args[1] + "'");
}

int Delete(const std::vector<std::string>& args)
{
    // With a VALUE, only that value goes; the key and everything else in it stay.
    if (args.size() == 2) {
        HKEY key = nullptr;
        if (int code = OpenKey(args[0], false, key))
            return code;
        LONG error = RegDeleteValueA(key, args[1].c_str());
        RegCloseKey(key);
        return Result(error, "value '" + args[1] + "'");
    }
    HKEY root = nullptr;
    std::string path;
    if (!SplitKey(args[0], root, path))
        return Fail(exUsage, "unknown root key in '" + args[0] + "' (try --help)");
    // Without this check, a bare root would go to RegDeleteTreeA with an empty path.
    if (path.empty())
        return Fail(exUsage, "a root key cannot be deleted");
    return Result(RegDeleteTreeA(root, path.c_str()), "key '" + args[0] + "'");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kHelp, stdout);
        return exOk;
    }
    // The option must come first. Setting the variable before any command runs means every later
    // hive access uses FILE.
    if (args.size() >= 2 && args[0] == "--hive") {
        ::setenv("NUVBRIKKO_REGISTRY", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return Fail(exUsage, "no command (try --help)");
    std::string command = args[0];
    args.erase(args.begin());
    // Min and Max count the arguments left after the command name; "read K" has 1, below 2, and so
    // is a usage error.
    struct {
        const char* Name;
        size_t Min, Max;
        int (*Run)(const std::vector<std::string>&);
    } const commands[] = {
        {"list", 0, 1, List}, {"read", 2, 2, Read}, {"write", 4, 4, Write}, {"delete", 1, 2, Delete},
    };
    for (const auto& c : commands)
        if (command == c.Name) {
            if (args.size() < c.Min || args.size() > c.Max)
                return Fail(exUsage, "wrong number of arguments for '" + command + "' (try --help)");
            // Because the count was checked, each handler can index its arguments (up to args[3]
            // for write) without bounds tests.
            return c.Run(args);
        }
    return Fail(exUsage, "unknown command '" + command + "' (try --help)");
}
