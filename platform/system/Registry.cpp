/*
 * Wraps the registry functions in one object that holds a root key, at most one open key
 * (FCurrentKey) and that key's path from the root (FCurrentPath). OpenKey resolves a relative or
 * absolute path against these and swaps in the new handle only once it has opened, while CloseKey
 * and a change of root drop it. Fixed-size values pass through ReadExact and PutData as
 * little-endian byte arrays, and strings and blobs are queried directly. Every read failure raises
 * ERregistryException through GetDataFailed or InvalidType.
 */
#include "platform/system/Registry.h"

#include <vector>

#include "platform/rtl/LittleEndian.h"

namespace nuv {

namespace {

// Raised when a value cannot be queried, or when its size is not the one a fixed-size read needs.
[[noreturn]] void GetDataFailed(const std::string& name)
{
    throw ERegistryException("Failed to get data for '" + name + "'");
}

[[noreturn]] void InvalidType(const std::string& name)
{
    throw ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

TRegistry::TRegistry(REGSAM Access) : FRootKey(HKEY_CURRENT_USER), FAccess(Access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value)
{
    // Setting the same root keeps the open key. Any other root would leave FCurrentPath describing
    // a key under the old root, so the key is closed.
    if (Value == FRootKey)
        return;
    CloseKey();
    FRootKey = Value;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
    bool absolute = !Key.empty() && Key[0] == '\\';
    std::string path = absolute ? Key.substr(1) : Key;
    // A relative path with no key open starts at the root, so "A" and "\A" then open the same key.
    HKEY base = absolute || !FCurrentKey ? FRootKey : FCurrentKey;
    HKEY opened = nullptr;
    // An empty path opens base itself again, so creation is only requested when there is a name to
    // create.
    LONG result = CanCreate && !path.empty()
                      ? RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess, nullptr,
                                        &opened, nullptr)
                      : RegOpenKeyExA(base, path.c_str(), 0, FAccess, &opened);
    // On failure the previously open key and its path stay as they were.
    if (result != ERROR_SUCCESS)
        return false;
    std::string fullPath = path;
    // A relative open appends to the old path: FCurrentPath "Software\App" with Key "Data" gives
    // "Software\App\Data". An absolute open, or one from the root, keeps path alone.
    if (FCurrentKey && base == FCurrentKey)
        fullPath = path.empty() ? FCurrentPath : FCurrentPath.empty() ? path : FCurrentPath + "\\" + path;
    // The old key is closed only after the open, because base may be that very key.
    CloseKey();
    FCurrentKey = opened;
    FCurrentPath = fullPath;
    return true;
}

void TRegistry::CloseKey()
{
    if (FCurrentKey)
        RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
    FCurrentPath.clear();
}

TRegDataType TRegistry::GetDataType(const std::string& Name)
{
    DWORD type = REG_NONE;
    if (!FCurrentKey || RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return rdUnknown;
    switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

int TRegistry::GetDataSize(const std::string& Name)
{
    DWORD size = 0;
    if (!FCurrentKey || RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return -1;
    // A size that does not fit an int is reported as -1, the same as a failed query.
    return size > 0x7FFFFFFF ? -1 : static_cast<int>(size);
}

bool TRegistry::DeleteValue(const std::string& Name)
{
    return FCurrentKey && RegDeleteValueA(FCurrentKey, Name.c_str()) == ERROR_SUCCESS;
}

// A value of any other size or type than asked for is an error: a short
// value would otherwise leave part of the result unread.
void TRegistry::ReadExact(const std::string& Name, void* Buffer, DWORD Size, DWORD Type)
{
    DWORD type = REG_NONE;
    // On the way in this holds the buffer's capacity; on the way out, the stored size that is
    // compared with Size below.
    DWORD size = Size;
    if (!FCurrentKey ||
        RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, &type, static_cast<LPBYTE>(Buffer), &size) !=
            ERROR_SUCCESS ||
        size != Size)
        GetDataFailed(Name);
    if (type != Type)
        InvalidType(Name);
}

int32_t TRegistry::ReadInteger(const std::string& Name)
{
    uint8_t bytes[4];
    ReadExact(Name, bytes, sizeof bytes, REG_DWORD);
    return GetLE<int32_t>(bytes);
}

double TRegistry::ReadFloat(const std::string& Name)
{
    uint8_t bytes[8];
    ReadExact(Name, bytes, sizeof bytes, REG_BINARY);
    return GetLE<double>(bytes);
}

int64_t TRegistry::ReadCurrency(const std::string& Name)
{
    uint8_t bytes[8];
    ReadExact(Name, bytes, sizeof bytes, REG_BINARY);
    return GetLE<int64_t>(bytes);
}

std::string TRegistry::ReadString(const std::string& Name)
{
    // A size of 0 or -1 (a missing value or empty data) gives "" without any type check.
    int size = GetDataSize(Name);
    if (size <= 0)
        return "";
    std::vector<char> text(static_cast<size_t>(size));
    DWORD type = REG_NONE;
    DWORD got = static_cast<DWORD>(size);
    if (RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &got) !=
        ERROR_SUCCESS)
        GetDataFailed(Name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        InvalidType(Name);
    // Only the got bytes returned are kept, then cut at the first NUL, so "abc" stored as four
    // bytes reads back as "abc".
    std::string value(text.data(), got);
    return value.substr(0, value.find('\0'));
}

int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int BufSize)
{
    DWORD type = REG_NONE;
    // A negative BufSize counts as no room, so any non-empty value then fails through
    // GetDataFailed.
    DWORD size = static_cast<DWORD>(BufSize < 0 ? 0 : BufSize);
    if (!FCurrentKey ||
        RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, &type, static_cast<LPBYTE>(Buffer), &size) !=
            ERROR_SUCCESS)
        GetDataFailed(Name);
    if (type != REG_BINARY)
        InvalidType(Name);
    return static_cast<int>(size);
}

void TRegistry::PutData(const std::string& Name, const void* Buffer, DWORD Size, DWORD Type)
{
    if (!FCurrentKey ||
        RegSetValueExA(FCurrentKey, Name.c_str(), 0, Type, static_cast<const BYTE*>(Buffer), Size) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + Name + "'");
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value)
{
    uint8_t bytes[4];
    PutLE(bytes, 0, Value);
    PutData(Name, bytes, sizeof bytes, REG_DWORD);
}

void TRegistry::WriteFloat(const std::string& Name, double Value)
{
    uint8_t bytes[8];
    PutLE(bytes, 0, Value);
    PutData(Name, bytes, sizeof bytes, REG_BINARY);
}

void TRegistry::WriteCurrency(const std::string& Name, int64_t Value)
{
    uint8_t bytes[8];
    PutLE(bytes, 0, Value);
    PutData(Name, bytes, sizeof bytes, REG_BINARY);
}

// Strings are stored with their terminating NUL.
void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
    // An empty Value stores a single byte, which ReadString reads back as "".
    PutData(Name, Value.c_str(), static_cast<DWORD>(Value.size() + 1), REG_SZ);
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value)
{
    PutData(Name, Value.c_str(), static_cast<DWORD>(Value.size() + 1), REG_EXPAND_SZ);
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize)
{
    // A negative BufSize stores an empty binary value.
    PutData(Name, Buffer, static_cast<DWORD>(BufSize < 0 ? 0 : BufSize), REG_BINARY);
}

}  // namespace nuv
