/*
 * Emulates the Win32 registry calls on top of a THive. Root keys are fixed handle values from
 * kFirstRoot upward, each mapped to hive row id index+1. Every other HKEY is a number in a
 * process-wide table that holds the key's row id, the hive generation it was opened in and the
 * access it was opened with. Each call first passes its handle through Resolve, which checks
 * access, acquires the hive and rejects stale generations, and then hands the work to the hive.
 * CopyName and CopyData fill the caller's buffers by the Win32 size rules.
 */
#include "platform/system/WinReg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system/Hive.h"

namespace nuv {

namespace {

constexpr uintptr_t kFirstRoot = 0x80000000;
// This is the longest key name one path component may have; a longer name fails with
// ERROR_INVALID_PARAMETER.
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;

struct TKeyHandle {
    int64_t Id;
    uint64_t Generation;
    REGSAM Access;
};

struct THandleTable {
    std::unordered_map<uintptr_t, TKeyHandle> Keys;
    // Handle numbers start here and grow by 4 with each open, and closed numbers are not handed
    // out again.
    uintptr_t Next = 0x1000;
};

THandleTable& Handles()
{
    // The table is shared by every call in the process and is created on first use.
    static THandleTable table;
    return table;
}

bool IsRoot(HKEY key)
{
    auto value = reinterpret_cast<uintptr_t>(key);
    return value >= kFirstRoot && value < kFirstRoot + THive::kRootCount;
}

// The hive and the key row behind a handle, with the access it needs. A
// handle from an earlier hive file (its path changed) no longer resolves.
LONG Resolve(HKEY key, REGSAM need, THive*& hive, int64_t& id)
{
    const TKeyHandle* handle = nullptr;
    if (!IsRoot(key)) {
        auto found = Handles().Keys.find(reinterpret_cast<uintptr_t>(key));
        if (found == Handles().Keys.end())
            return ERROR_INVALID_HANDLE;
        handle = &found->second;
        // Every bit in need must have been granted when the handle was opened; root handles skip
        // this check.
        if ((handle->Access & need) != need)
            return ERROR_ACCESS_DENIED;
    }
    LONG error = ERROR_SUCCESS;
    hive = THive::Acquire(error);
    if (!hive)
        return error;
    if (!handle) {
        // Root n counting from kFirstRoot is row n+1, so kFirstRoot itself is row 1.
        id = static_cast<int64_t>(reinterpret_cast<uintptr_t>(key) - kFirstRoot) + 1;
        return ERROR_SUCCESS;
    }
    // Handles keep the generation they were opened in, so one opened before the hive's generation
    // changed is refused.
    if (handle->Generation != hive->Generation())
        return ERROR_INVALID_HANDLE;
    id = handle->Id;
    return ERROR_SUCCESS;
}

// "A\B\C" into its names; an empty path names the key itself. A leading or
// doubled backslash is a bad path; one trailing backslash is allowed.
LONG SplitPath(LPCSTR path, std::vector<std::string>& names)
{
    names.clear();
    if (!path || !*path)
        return ERROR_SUCCESS;
    std::string text(path);
    // Only one trailing backslash is dropped: "A\B\" gives A and B, while "A\B\\" leaves an empty
    // last name and fails.
    if (text.back() == '\\')
        text.pop_back();
    size_t start = 0;
    while (true) {
        size_t end = text.find('\\', start);
        std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        if (name.size() > kMaxKeyName)
            return ERROR_INVALID_PARAMETER;
        names.push_back(std::move(name));
        if (end == std::string::npos)
            return ERROR_SUCCESS;
        start = end + 1;
    }
}

LONG OpenOrCreate(HKEY key, LPCSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::string> names;
    if (LONG error = SplitPath(subKey, names))
        return error;
    THive* hive = nullptr;
    int64_t parent = 0;
    // Only creating a sub-key needs a right on the parent (KEY_CREATE_SUB_KEY); opening needs none
    // there.
    if (LONG error = Resolve(key, create && !names.empty() ? REGSAM{KEY_CREATE_SUB_KEY} : REGSAM{0}, hive, parent))
        return error;
    int64_t id = 0;
    bool created = false;
    if (LONG error = hive->WalkPath(parent, names, create, id, created))
        return error;
    THandleTable& table = Handles();
    uintptr_t handle = table.Next;
    table.Next += 4;
    // The access asked for is stored as given, and it governs the later calls on this handle.
    table.Keys[handle] = TKeyHandle{id, hive->Generation(), access};
    *result = reinterpret_cast<HKEY>(handle);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// A null value name is treated the same as an empty one.
std::string ValueName(LPCSTR name) { return name ? name : ""; }

// Copies a name out the way the enumerators promise: characters plus NUL,
// with the count (without NUL) written back.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD count)
{
    if (!buffer || !count)
        return ERROR_INVALID_PARAMETER;
    // The buffer must also hold the NUL: "abc" needs a *count of at least 4 and leaves 3 there.
    if (name.size() + 1 > *count)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *count = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The most a caller's buffer takes (-1: it wants only the size): the hive
// loads no more than that.
int64_t Room(LPBYTE buffer, LPDWORD size) { return buffer && size ? int64_t{*size} : -1; }

// When size is given, the stored size is always written back, so a caller can ask once for the
// size and then again with a buffer that fits.
LONG CopyData(size_t stored, const std::vector<uint8_t>& data, LPBYTE buffer, LPDWORD size)
{
    if (!size)
        return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD room = *size;
    *size = static_cast<DWORD>(std::min<size_t>(stored, 0xFFFFFFFF));
    if (!buffer)
        return ERROR_SUCCESS;
    // *size already holds the needed size when the buffer is too small.
    if (stored > room)
        return ERROR_MORE_DATA;
    if (!data.empty())
        std::memcpy(buffer, data.data(), std::min<size_t>(data.size(), room));
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, const void*,
                     PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return OpenOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return OpenOrCreate(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey)
{
    // Closing a root handle does nothing and succeeds.
    if (IsRoot(hKey))
        return ERROR_SUCCESS;
    // Erasing an unknown or already closed handle reports ERROR_INVALID_HANDLE.
    return Handles().Keys.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    // A data buffer without a size to bound it is refused before any hive access.
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    THive* hive = nullptr;
    int64_t id = 0;
    if (LONG error = Resolve(hKey, KEY_QUERY_VALUE, hive, id))
        return error;
    DWORD type = REG_NONE;
    size_t size = 0;
    std::vector<uint8_t> data;
    if (LONG error = hive->QueryValue(id, ValueName(lpValueName), Room(lpData, lpcbData), type, size, data))
        return error;
    if (lpType)
        *lpType = type;
    return CopyData(size, data, lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    std::string name = ValueName(lpValueName);
    // Data without a buffer, or a name longer than kMaxValueName, is refused before the hive is
    // touched.
    if ((cbData != 0 && !lpData) || name.size() > kMaxValueName)
        return ERROR_INVALID_PARAMETER;
    THive* hive = nullptr;
    int64_t id = 0;
    if (LONG error = Resolve(hKey, KEY_SET_VALUE, hive, id))
        return error;
    return hive->SetValue(id, name, dwType, lpData, cbData);
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    THive* hive = nullptr;
    int64_t id = 0;
    if (LONG error = Resolve(hKey, KEY_SET_VALUE, hive, id))
        return error;
    return hive->DeleteValue(id, ValueName(lpValueName));
}

LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey)
{
    // An empty sub-key is refused, so a handle's own key cannot be deleted through this call.
    if (!lpSubKey || !*lpSubKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> names;
    if (LONG error = SplitPath(lpSubKey, names))
        return error;
    THive* hive = nullptr;
    int64_t parent = 0;
    // Deleting a tree asks for KEY_SET_VALUE on the parent handle, and the path is walked without
    // creating anything.
    if (LONG error = Resolve(hKey, KEY_SET_VALUE, hive, parent))
        return error;
    int64_t id = 0;
    bool created = false;
    if (LONG error = hive->WalkPath(parent, names, false, id, created))
        return error;
    return hive->DeleteKey(id);
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR, LPDWORD, void*)
{
    THive* hive = nullptr;
    int64_t id = 0;
    if (LONG error = Resolve(hKey, KEY_ENUMERATE_SUB_KEYS, hive, id))
        return error;
    std::string name;
    // The hive gives the name of the dwIndex-th sub-key, or its error.
    if (LONG error = hive->KeyAt(id, dwIndex, name))
        return error;
    return CopyName(name, lpName, lpcchName);
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    THive* hive = nullptr;
    int64_t id = 0;
    if (LONG error = Resolve(hKey, KEY_QUERY_VALUE, hive, id))
        return error;
    std::string name;
    DWORD type = REG_NONE;
    size_t size = 0;
    std::vector<uint8_t> data;
    if (LONG error = hive->ValueAt(id, dwIndex, Room(lpData, lpcbData), name, type, size, data))
        return error;
    // A name buffer that is too small fails here, before the type and data are written back.
    if (LONG error = CopyName(name, lpValueName, lpcchValueName))
        return error;
    if (lpType)
        *lpType = type;
    return CopyData(size, data, lpData, lpcbData);
}

LONG RegBeginUpdate()
{
    LONG error = ERROR_SUCCESS;
    // Both update calls acquire the hive the same way the other calls do, and they return its
    // error when it cannot be had.
    THive* hive = THive::Acquire(error);
    return hive ? hive->Begin() : error;
}

LONG RegEndUpdate(bool commit)
{
    LONG error = ERROR_SUCCESS;
    THive* hive = THive::Acquire(error);
    return hive ? hive->End(commit) : error;
}

}  // namespace nuv
