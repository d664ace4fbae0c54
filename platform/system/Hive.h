#pragma once
// THive: the registry's store, one SQLite file holding every root key's tree.
// Keys are rows linked to their parent; values are typed blobs of a key.
// Names compare without regard to ASCII case (NOCASE). The file is found at
// $NUVBRIKKO_REGISTRY, else ${XDG_CONFIG_HOME:-~/.config}/nuvbrikko/
// registry.sqlite3 (home from $HOME, else the password database), and
// created on first use. A file that is not a hive is never changed. A hive
// the process may not write (the file or its folder read-only) is opened
// for reading: what it holds is read, and every write is refused.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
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
    // "" when there is no home folder to keep the file in.
    static std::string Path();
    // Why the last open or statement failed, for a message to the player.
    static std::string LastFailure();

    uint64_t Generation() const { return FGeneration; }
    // Why the file was opened for reading only ("" when it may be written).
    const std::string& ReadOnlyCause() const { return FReadOnlyCause; }
    bool ReadOnly() const { return !FReadOnlyCause.empty(); }
    // Root keys are rows 1 to 7, in the order of their predefined handles.
    static constexpr int64_t kRootCount = 7;

    LONG WalkPath(int64_t parent, const std::vector<std::string>& names, bool create, int64_t& id,
                  bool& created);
    // A value's type and size; its bytes go to data only when they number
    // at most limit (-1: never), so that a reader with a small buffer never
    // makes SQLite load a huge value only to be told it does not fit.
    LONG QueryValue(int64_t key, const std::string& name, int64_t limit, DWORD& type, size_t& size,
                    std::vector<uint8_t>& data);
    LONG SetValue(int64_t key, const std::string& name, DWORD type, const uint8_t* data, size_t size);
    LONG DeleteValue(int64_t key, const std::string& name);
    LONG DeleteKey(int64_t id);
    LONG KeyAt(int64_t key, DWORD index, std::string& name);
    LONG ValueAt(int64_t key, DWORD index, int64_t limit, std::string& name, DWORD& type, size_t& size,
                 std::vector<uint8_t>& data);

    // Writes between Begin and End form one transaction: all are stored or
    // none. Pairs nest; the outermost End commits unless any End refused.
    LONG Begin();
    LONG End(bool commit);

    ~THive();

private:
    enum TStatement {
        stFindKey,
        stAddKey,
        stQueryValue,
        stSetValue,
        stDeleteValue,
        stDeleteKey,
        stKeyAt,
        stValueAt,
        stQueryLimited,
        stValueAtLimited,
        stLargeValues,
        stCount
    };

    using TParam = std::variant<int64_t, std::string_view, std::span<const uint8_t>>;
    using TRowReader = std::function<void(sqlite3_stmt*)>;

    THive(sqlite3* db, std::string path, uint64_t generation, std::string readOnlyCause);
    LONG Open();
    LONG CreateSchema();
    // Runs one statement with params bound to ?1, ?2, ...; a row goes to
    // onRow before the statement is reset. Returns the step's SQLite code.
    int Step(TStatement which, std::initializer_list<TParam> params, const TRowReader& onRow = nullptr);
    LONG Exec(const char* sql);
    void Failed(int rc);
    void Rollback();
    LONG FindKey(int64_t parent, const std::string& name, int64_t& id);
    LONG AddKey(int64_t parent, const std::string& name);

    sqlite3* FDb;
    std::string FPath;
    uint64_t FGeneration;
    std::string FReadOnlyCause;
    sqlite3_stmt* FStatements[stCount] = {};
    int FDepth = 0;
    bool FRefused = false;
    bool FLargeValues = false;  // read by scans that load no value too large for its reader
};

// Maps an SQLite result to the registry's result codes.
LONG HiveError(int sqliteCode);

}  // namespace nuv
