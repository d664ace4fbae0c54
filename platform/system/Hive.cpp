#include "platform/system/Hive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace nuv {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

const char* const kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, UNIQUE(parent, name));"
    "CREATE TABLE reg_values(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, name)) WITHOUT ROWID;"
    "INSERT INTO keys(id, name) VALUES (1, 'HKEY_CLASSES_ROOT'), (2, 'HKEY_CURRENT_USER'),"
    " (3, 'HKEY_LOCAL_MACHINE'), (4, 'HKEY_USERS'), (5, 'HKEY_PERFORMANCE_DATA'),"
    " (6, 'HKEY_CURRENT_CONFIG'), (7, 'HKEY_DYN_DATA');"
    "PRAGMA user_version = 1;";

const char* const kSql[] = {
    "SELECT id FROM keys WHERE parent = ?1 AND name = ?2",
    "INSERT INTO keys(parent, name) VALUES (?1, ?2)",
    "SELECT type, data FROM reg_values WHERE key = ?1 AND name = ?2",
    ("INSERT INTO reg_values(key, name, type, data) VALUES (?1, ?2, ?3, ?4)"
     " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data"),
    "DELETE FROM reg_values WHERE key = ?1 AND name = ?2",
    "DELETE FROM keys WHERE id = ?1 AND id > 7",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY name LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY name LIMIT 1 OFFSET ?2",
};

struct THiveSlot {
    std::unique_ptr<THive> Hive;
    pid_t Pid = 0;
    uint64_t Generation = 0;
};

THiveSlot& Slot()
{
    static THiveSlot slot;
    return slot;
}

void MakeParentDirs(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0700);
}

// Resets a statement when the caller is done with it, whatever path it takes.
struct TReset {
    sqlite3_stmt* Statement;
    ~TReset()
    {
        sqlite3_reset(Statement);
        sqlite3_clear_bindings(Statement);
    }
};

std::vector<uint8_t> ColumnBytes(sqlite3_stmt* statement, int column)
{
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// A hand-made file may hold NULL where a name belongs.
std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

LONG HiveError(int sqliteCode)
{
    switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return ERROR_SUCCESS;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return ERROR_BADDB;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_TOOBIG: return ERROR_INVALID_PARAMETER;
    case SQLITE_CONSTRAINT:
        return sqliteCode == SQLITE_CONSTRAINT_FOREIGNKEY ? ERROR_KEY_DELETED : ERROR_REGISTRY_IO_FAILED;
    default: return ERROR_REGISTRY_IO_FAILED;
    }
}

std::string THive::Path()
{
    if (const char* path = std::getenv("NUVBRIKKO_REGISTRY"); path && *path)
        return path;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".config";
    return base + "/nuvbrikko/registry.sqlite3";
}

THive* THive::Acquire(LONG& error)
{
    error = ERROR_SUCCESS;
    THiveSlot& slot = Slot();
    std::string path = Path();
    if (slot.Hive && slot.Pid != ::getpid())
        (void)slot.Hive.release();  // a connection must not cross fork(); the parent still uses it
    if (slot.Hive && slot.Hive->FPath == path)
        return slot.Hive.get();
    slot.Hive.reset();
    if (!std::getenv("NUVBRIKKO_REGISTRY") || !*std::getenv("NUVBRIKKO_REGISTRY"))
        MakeParentDirs(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::unique_ptr<THive> hive(new THive(db, path, ++slot.Generation));
    error = rc == SQLITE_OK ? hive->Open() : HiveError(rc);
    if (error != ERROR_SUCCESS)
        return nullptr;
    slot.Hive = std::move(hive);
    slot.Pid = ::getpid();
    return slot.Hive.get();
}

void THive::Release() { Slot().Hive.reset(); }

THive::THive(sqlite3* db, std::string path, uint64_t generation)
    : FDb(db), FPath(std::move(path)), FGeneration(generation)
{
}

THive::~THive()
{
    for (sqlite3_stmt* statement : FStatements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(FDb);
}

LONG THive::Exec(const char* sql) { return HiveError(sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr)); }

// Sets the connection up and creates the schema in a new (or empty) file.
// A file of a newer schema, or no database at all, is refused untouched.
LONG THive::Open()
{
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, kBusyTimeoutMs);
    if (LONG error = Exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL"))
        return error;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(FDb, "PRAGMA user_version", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    int version = rc == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        return HiveError(rc);
    if (version > kSchemaVersion)
        return ERROR_BADDB;
    if (version == 0) {
        // WAL lets readers go on while another copy of the game writes.
        if (LONG error = Exec("PRAGMA journal_mode = WAL; BEGIN IMMEDIATE"))
            return error;
        // Another process may have created the schema while this one waited.
        sqlite3_prepare_v2(FDb, "PRAGMA user_version", -1, &statement, nullptr);
        bool fresh = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 0;
        sqlite3_finalize(statement);
        LONG error = fresh ? Exec(kSchema) : ERROR_SUCCESS;
        if (error == ERROR_SUCCESS)
            error = Exec("COMMIT");
        if (error != ERROR_SUCCESS)
            Exec("ROLLBACK");
        return error;
    }
    return ERROR_SUCCESS;
}

LONG THive::Prepare(TStatement which, sqlite3_stmt*& statement)
{
    if (!FStatements[which]) {
        int rc = sqlite3_prepare_v3(FDb, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &FStatements[which], nullptr);
        if (rc != SQLITE_OK)
            return HiveError(rc);
    }
    statement = FStatements[which];
    return ERROR_SUCCESS;
}

LONG THive::FindKey(int64_t parent, const std::string& name, int64_t& id)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stFindKey, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, parent);
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        id = sqlite3_column_int64(s, 0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : HiveError(rc);
}

LONG THive::AddKey(int64_t parent, const std::string& name)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stAddKey, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, parent);
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    return HiveError(sqlite3_step(s));
}

// Follows names down from parent. With create, the missing keys are added in
// one transaction, so a crash never leaves half a path.
LONG THive::WalkPath(int64_t parent, const std::vector<std::string>& names, bool create, int64_t& id,
                     bool& created)
{
    created = false;
    if (create)
        if (LONG error = Exec("BEGIN IMMEDIATE"))
            return error;
    id = parent;
    LONG error = ERROR_SUCCESS;
    for (const std::string& name : names) {
        error = FindKey(id, name, id);
        if (error == ERROR_FILE_NOT_FOUND && create) {
            error = AddKey(id, name);
            if (error == ERROR_SUCCESS) {
                id = sqlite3_last_insert_rowid(FDb);
                created = true;
            }
        }
        if (error != ERROR_SUCCESS)
            break;
    }
    if (create) {
        if (error == ERROR_SUCCESS)
            error = Exec("COMMIT");
        if (error != ERROR_SUCCESS) {
            Exec("ROLLBACK");
            created = false;
        }
    }
    return error;
}

LONG THive::QueryValue(int64_t key, const std::string& name, DWORD& type, std::vector<uint8_t>& data)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stQueryValue, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : HiveError(rc);
    type = static_cast<DWORD>(sqlite3_column_int64(s, 0));
    data = ColumnBytes(s, 1);
    return ERROR_SUCCESS;
}

LONG THive::SetValue(int64_t key, const std::string& name, DWORD type, const uint8_t* data, size_t size)
{
    static const uint8_t kNothing = 0;
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stSetValue, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, type);
    sqlite3_bind_blob64(s, 4, size ? data : &kNothing, size, SQLITE_STATIC);
    return HiveError(sqlite3_step(s));
}

LONG THive::DeleteValue(int64_t key, const std::string& name)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stDeleteValue, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_text(s, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        return HiveError(rc);
    return sqlite3_changes(FDb) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

LONG THive::DeleteKey(int64_t id)
{
    if (id <= kRootCount)
        return ERROR_ACCESS_DENIED;
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stDeleteKey, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, id);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE)
        return HiveError(rc);
    return sqlite3_changes(FDb) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

LONG THive::KeyAt(int64_t key, DWORD index, std::string& name)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stKeyAt, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_int64(s, 2, index);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : HiveError(rc);
    name = ColumnText(s, 0);
    return ERROR_SUCCESS;
}

LONG THive::ValueAt(int64_t key, DWORD index, std::string& name, DWORD& type, std::vector<uint8_t>& data)
{
    sqlite3_stmt* s = nullptr;
    if (LONG error = Prepare(stValueAt, s))
        return error;
    TReset reset{s};
    sqlite3_bind_int64(s, 1, key);
    sqlite3_bind_int64(s, 2, index);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : HiveError(rc);
    name = ColumnText(s, 0);
    type = static_cast<DWORD>(sqlite3_column_int64(s, 1));
    data = ColumnBytes(s, 2);
    return ERROR_SUCCESS;
}

}  // namespace nuv
