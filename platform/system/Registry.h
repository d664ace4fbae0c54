#pragma once
// TRegistry: one open key below a root key, with typed reads and writes.
// The typed reads raise ERegistryException on a missing value or a stored
// type or size other than the one asked for; ReadString yields "" for a
// missing value. Closing never flushes: every write is durable already.
#include <cstdint>
#include <string>

#include "platform/classes/Object.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/system/WinReg.h"

namespace nuv {

class ERegistryException : public Exception { using Exception::Exception; };

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
public:
    // The root starts as HKEY_CURRENT_USER; every open asks for Access.
    explicit TRegistry(REGSAM Access = KEY_ALL_ACCESS);
    ~TRegistry() override;

    HKEY RootKey() const { return FRootKey; }
    // A change of root closes the open key.
    void SetRootKey(HKEY Value);
    HKEY CurrentKey() const { return FCurrentKey; }
    const std::string& CurrentPath() const { return FCurrentPath; }
    REGSAM Access() const { return FAccess; }
    void SetAccess(REGSAM Value) { FAccess = Value; }

    // A leading backslash starts from the root, otherwise from the open key
    // (or the root when none is open). Returns false instead of raising.
    bool OpenKey(const std::string& Key, bool CanCreate);
    void CloseKey();

    TRegDataType GetDataType(const std::string& Name);
    // The stored size in bytes, or -1 when the value cannot be queried.
    int GetDataSize(const std::string& Name);
    bool ValueExists(const std::string& Name) { return GetDataSize(Name) >= 0; }
    bool DeleteValue(const std::string& Name);

    int32_t ReadInteger(const std::string& Name);
    bool ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }
    double ReadFloat(const std::string& Name);
    int64_t ReadCurrency(const std::string& Name);
    TDateTime ReadDateTime(const std::string& Name) { return ReadFloat(Name); }
    std::string ReadString(const std::string& Name);
    // Reads at most BufSize bytes; raises when the value is larger or is
    // not binary. Returns the number of bytes read.
    int ReadBinaryData(const std::string& Name, void* Buffer, int BufSize);

    void WriteInteger(const std::string& Name, int32_t Value);
    void WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
    void WriteFloat(const std::string& Name, double Value);
    void WriteCurrency(const std::string& Name, int64_t Value);
    void WriteDateTime(const std::string& Name, TDateTime Value) { WriteFloat(Name, Value); }
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);
    void WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize);

private:
    void ReadExact(const std::string& Name, void* Buffer, DWORD Size, DWORD Type);
    void PutData(const std::string& Name, const void* Buffer, DWORD Size, DWORD Type);

    HKEY FRootKey;
    HKEY FCurrentKey = nullptr;
    std::string FCurrentPath;
    REGSAM FAccess;
};

}  // namespace nuv
