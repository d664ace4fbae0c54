#pragma once
// THive: the registry's store, one SQLite file holding every root key's tree.
// Keys are rows linked to their parent; values are typed blobs of a key.
// Names compare without regard to ASCII case (NOCASE). The file is found at
// $NUVBRIKKO_REGISTRY, else ${XDG_CONFIG_HOME:-~/.config}/nuvbrikko/
// registry.sqlite3, and created on first use.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/WinReg.h"

namespace nuv {

class THive {
public:
    // The process's hive for the path the environment names now. A changed
    // path (or a forked child) gets a fresh connection with a new
    // generation. Returns nullptr with a result code when the file cannot
    // serve as a hive; the next call tries again.
    static THive* Acquire(LONG& error);
    // Closes the connection; the next Acquire opens it again.
    static void Release();
    static std::string Path();

    uint64_t Generation() const { return FGeneration; }
    // Root keys are rows 1 to 7, in the order of their predefined handles.
    static constexpr int64_t kRootCount = 7;

    LONG WalkPath(int64_t parent, const std::vector<std::string>& names, bool create, int64_t& id,
                  bool& created);
    LONG QueryValue(int64_t key, const std::string& name, DWORD& type, std::vector<uint8_t>& data);
    LONG SetValue(int64_t key, const std::string& name, DWORD type, const uint8_t* data, size_t size);
    LONG DeleteValue(int64_t key, const std::string& name);
    LONG DeleteKey(int64_t id);
    LONG KeyAt(int64_t key, DWORD index, std::string& name);
    LONG ValueAt(int64_t key, DWORD index, std::string& name, DWORD& type, std::vector<uint8_t>& data);

    ~THive();

private:
    enum TStatement { stFindKey, stAddKey, stQueryValue, stSetValue, stDeleteValue, stDeleteKey, stKeyAt, stValueAt, stCount };

    THive(sqlite3* db, std::string path, uint64_t generation);
    LONG Open();
    LONG Prepare(TStatement which, sqlite3_stmt*& statement);
    LONG Exec(const char* sql);
    LONG FindKey(int64_t parent, const std::string& name, int64_t& id);
    LONG AddKey(int64_t parent, const std::string& name);

    sqlite3* FDb;
    std::string FPath;
    uint64_t FGeneration;
    sqlite3_stmt* FStatements[stCount] = {};
};

// Maps an SQLite result to the registry's result codes.
LONG HiveError(int sqliteCode);

}  // namespace nuv
