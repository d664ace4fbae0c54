#include "platform/system/Hive.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/system/SqliteLibrary.h"

namespace nuv {

namespace {

constexpr int kSchemaVersion = 1;
// Marks a file as ours in its header, so another program's database is
// never taken for a hive. Files made before the mark carry 0.
constexpr int kApplicationId = 0x4E564252;  // "NVBR"
constexpr int kBusyTimeoutMs = 5000;
constexpr int kWalRetryMs = 5;
// A seek loads whole every row it compares that spills out of its page,
// so a store holding a value larger than this is read by scans that load
// no value its reader has no room for (stQueryLimited): a reader of a few
// bytes never loads megabytes. Smaller values are read by seeks, the
// fastest way.
constexpr size_t kLargeValue = 64 * 1024;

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
    "PRAGMA user_version = 1;"
    "PRAGMA application_id = 1314275922;";
static_assert(kApplicationId == 1314275922);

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
    // The same two where the store holds a large value: one larger than the
    // reader's limit (?3) is never loaded. length() of a blob is read from
    // the row's header, and the rows are scanned (+ keeps them from being
    // sought), since a seek compares whole rows and loads one that spills
    // out of its page whole. A storage class other than blob (a hand-made
    // file) is loaded, as its size in bytes needs it.
    ("SELECT type, length(data), CASE WHEN typeof(data) <> 'blob' OR length(data) <= ?3 THEN data END"
     " FROM reg_values WHERE +key = ?1 AND +name = ?2"),
    ("SELECT name, type, length(data), CASE WHEN typeof(data) <> 'blob' OR length(data) <= ?3 THEN data END"
     " FROM reg_values WHERE +key = ?1 ORDER BY key, name LIMIT 1 OFFSET ?2"),
    "SELECT EXISTS (SELECT 1 FROM reg_values WHERE length(data) > ?1)",
};

struct THiveSlot {
    std::unique_ptr<THive> Hive;
    pid_t Pid = 0;
    uint64_t Generation = 0;
    std::string LastFailure;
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

// The home folder: $HOME, else the password database's entry for this user.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

std::vector<uint8_t> ColumnBytes(sqlite3_stmt* statement, int column)
{
    const auto* bytes = static_cast<const uint8_t*>(Sqlite().column_blob(statement, column));
    int size = Sqlite().column_bytes(statement, column);
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// A value's type, size and bytes, from the columns type and data starting
// at first.
void ReadWholeValue(sqlite3_stmt* statement, int first, DWORD& type, size_t& size, std::vector<uint8_t>& data)
{
    type = static_cast<DWORD>(Sqlite().column_int64(statement, first));
    data = ColumnBytes(statement, first + 1);
    size = data.size();
}

// A value's type, size and (when the statement loaded them) bytes, from
// the columns type, length(data) and the limited data, starting at first.
void ReadLimitedValue(sqlite3_stmt* statement, int first, DWORD& type, size_t& size, std::vector<uint8_t>& data)
{
    type = static_cast<DWORD>(Sqlite().column_int64(statement, first));
    if (Sqlite().column_type(statement, first + 2) == SQLITE_NULL) {
        data.clear();
        size = static_cast<size_t>(std::max<sqlite3_int64>(Sqlite().column_int64(statement, first + 1), 0));
    } else {
        data = ColumnBytes(statement, first + 2);
        size = data.size();
    }
}

// A hand-made file may hold NULL where a name belongs.
std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = Sqlite().column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A row's result: found, the given code for no row, or the failure.
LONG RowResult(int rc, LONG none)
{
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    return rc == SQLITE_DONE ? none : HiveError(rc);
}

// Why a call failed, in words the player can act on; SQLite's own messages
// name its operations ("disk I/O error") and, after a failed commit, often
// only what the rollback that followed met.
std::string Cause(sqlite3* db, int rc)
{
    int system = db ? Sqlite().system_errno(db) : 0;
    std::string detail = system ? std::string(" (") + std::strerror(system) + ")" : "";
    switch (rc & 0xFF) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        if (system == EISDIR)
            return "it is a directory";
        if (system == ENOSPC)
            return "the disk is full";
        return ((rc & 0xFF) == SQLITE_IOERR ? "an I/O error" : "the file cannot be opened") + detail;
    case SQLITE_READONLY:
    case SQLITE_PERM: return "the file may not be written" + detail;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program keeps the file locked";
    case SQLITE_CORRUPT: return "the file is damaged";
    case SQLITE_NOTADB: return "not a database";
    case SQLITE_NOMEM: return "out of memory";
    default: return db ? Sqlite().errmsg(db) : Sqlite().errstr(rc);
    }
}

// What an existing file holds, looked at through a read-only connection that
// neither writes nor checkpoints, so another program's file stays as it was.
enum TFileKind { fkNew, fkHive, fkForeign, fkNewer, fkFailed };

struct TProbe {
    TFileKind Kind = fkFailed;
    int Code = SQLITE_OK;
    std::string Why;
    std::string ReadOnly;  // why an existing file may not be written, else ""
};

int QueryInt(sqlite3* db, const char* sql, int& value)
{
    sqlite3_stmt* statement = nullptr;
    int rc = Sqlite().prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = Sqlite().step(statement);
    if (rc == SQLITE_ROW)
        value = Sqlite().column_int(statement, 0);
    Sqlite().finalize(statement);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

TFileKind Classify(int applicationId, int version, int ourTables, int otherObjects)
{
    if (applicationId != 0 && applicationId != kApplicationId)
        return fkForeign;
    bool ourShape = ourTables == 2 && otherObjects == 0;
    if (version > kSchemaVersion && (applicationId == kApplicationId || ourShape))
        return fkNewer;
    if (ourTables == 0 && otherObjects == 0 && version == 0)
        return fkNew;
    return ourShape && version == kSchemaVersion ? fkHive : fkForeign;
}

// Looks at the file's mark, version and tables in one read transaction: read
// one by one, they could straddle another copy's commit of a new schema and
// show a version of 0 beside our tables, which is no hive.
TProbe ReadShape(sqlite3* db)
{
    TProbe probe;
    int applicationId = 0, version = 0, ourTables = 0, otherObjects = 0;
    bool began = Sqlite().get_autocommit(db) != 0;
    probe.Code = began ? Sqlite().exec(db, "BEGIN", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto [sql, value] : {std::pair{"PRAGMA application_id", &applicationId},
                              std::pair{"PRAGMA user_version", &version},
                              std::pair{"SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                        " AND name IN ('keys', 'reg_values')",
                                        &ourTables},
                              std::pair{"SELECT count(*) FROM sqlite_master WHERE name NOT IN"
                                        " ('keys', 'reg_values') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                        &otherObjects}})
        if (probe.Code == SQLITE_OK)
            probe.Code = QueryInt(db, sql, *value);
    if (probe.Code == SQLITE_OK)
        probe.Kind = Classify(applicationId, version, ourTables, otherObjects);
    else
        probe.Why = (probe.Code & 0xFF) == SQLITE_NOTADB ? "not a database; left untouched" : Cause(db, probe.Code);
    if (began && !Sqlite().get_autocommit(db))
        Sqlite().exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (probe.Kind == fkForeign)
        probe.Why = "another program's database, not a NuvBrikko registry; left untouched";
    else if (probe.Kind == fkNewer)
        probe.Why = "made by a newer NuvBrikko (schema " + std::to_string(version) + "); left untouched";
    return probe;
}

// Why this process may not write an existing file, or make beside it the
// files every write needs (journal, WAL and its index); "" when it may.
// Root may write anything but a read-only file system.
std::string ReadOnlyCause(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? "the file system is read-only" : "the file may not be written";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno == EROFS ? "the file system is read-only" : "its folder may not be written";
    return "";
}

// The file as an SQLite URI that reads it as it stands.
std::string ImmutableUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char ch : path) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (plain || (ch && std::strchr("/._~-", ch))) {
            uri += static_cast<char>(ch);
        } else {
            uri += '%';
            uri += kHex[ch >> 4];
            uri += kHex[ch & 15];
        }
    }
    return uri + "?immutable=1";
}

// A connection that only reads, and never checkpoints. A WAL file is read
// through the index SQLite keeps beside it, which a folder that may not be
// written cannot take (unless another copy left it there): a file nobody
// may write (asItStands) is then read as it stands, as SQLite allows for
// a file that does not change.
int OpenForReading(const std::string& path, bool asItStands, sqlite3*& db)
{
    constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    int rc = Sqlite().open_v2(path.c_str(), &db, kFlags, nullptr);
    int version = 0;
    if (rc == SQLITE_OK) {
        Sqlite().db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Sqlite().busy_timeout(db, kBusyTimeoutMs);
        rc = QueryInt(db, "PRAGMA user_version", version);
    }
    if (!asItStands || ((rc & 0xFF) != SQLITE_READONLY && (rc & 0xFF) != SQLITE_CANTOPEN))
        return rc;
    Sqlite().close_v2(db);
    db = nullptr;
    rc = Sqlite().open_v2(ImmutableUri(path).c_str(), &db, kFlags | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        Sqlite().db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return rc;
}

TProbe ProbeFile(const std::string& path)
{
    TProbe probe;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (S_ISREG(info.st_mode) && info.st_size == 0)) {
        probe.Kind = fkNew;
        return probe;
    }
    if (S_ISDIR(info.st_mode)) {
        probe.Code = SQLITE_CANTOPEN;
        probe.Why = "it is a directory";
        return probe;
    }
    std::string readOnly = ReadOnlyCause(path);
    sqlite3* db = nullptr;
    int rc = OpenForReading(path, !readOnly.empty(), db);
    if (rc == SQLITE_OK) {
        probe = ReadShape(db);
        probe.ReadOnly = std::move(readOnly);
    } else {
        probe.Code = rc;
        probe.Why = Cause(db, rc);
    }
    Sqlite().close_v2(db);
    return probe;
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
    else if (std::string home = HomeFolder(); !home.empty())
        base = home + "/.config";
    else
        return "";
    return base + "/nuvbrikko/registry.sqlite3";
}

std::string THive::LastFailure() { return Slot().LastFailure; }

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
    if (path.empty()) {
        slot.LastFailure = "no home folder: HOME is unset and the password database has none";
        error = ERROR_CANTOPEN;
        return nullptr;
    }
    if (std::string reason; !LoadSqlite(reason)) {
        slot.LastFailure = "SQLite cannot be loaded: " + reason;
        error = ERROR_CANTOPEN;
        return nullptr;
    }
    TProbe probe = ProbeFile(path);
    if (probe.Kind != fkNew && probe.Kind != fkHive) {
        slot.LastFailure = probe.Why;
        error = probe.Kind == fkFailed ? HiveError(probe.Code) : ERROR_BADDB;
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    if (!probe.ReadOnly.empty()) {
        rc = OpenForReading(path, true, db);
    } else {
        if (!std::getenv("NUVBRIKKO_REGISTRY") || !*std::getenv("NUVBRIKKO_REGISTRY"))
            MakeParentDirs(path);
        rc = Sqlite().open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    std::unique_ptr<THive> hive(new THive(db, path, ++slot.Generation, std::move(probe.ReadOnly)));
    if (rc != SQLITE_OK) {
        slot.LastFailure = Cause(db, rc);
        error = HiveError(rc);
    } else {
        error = hive->Open();
    }
    if (error != ERROR_SUCCESS)
        return nullptr;
    slot.Hive = std::move(hive);
    slot.Pid = ::getpid();
    return slot.Hive.get();
}

void THive::Release() { Slot().Hive.reset(); }

THive::THive(sqlite3* db, std::string path, uint64_t generation, std::string readOnlyCause)
    : FDb(db), FPath(std::move(path)), FGeneration(generation), FReadOnlyCause(std::move(readOnlyCause))
{
}

THive::~THive()
{
    for (sqlite3_stmt* statement : FStatements)
        Sqlite().finalize(statement);
    Sqlite().close_v2(FDb);
}

LONG THive::Exec(const char* sql)
{
    int rc = Sqlite().exec(FDb, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Failed(rc);
    return HiveError(rc);
}

// Keeps why a statement failed; a refused write of a hive opened for
// reading only says why it was (its folder, say, not the file).
void THive::Failed(int rc)
{
    Slot().LastFailure = (rc & 0xFF) == SQLITE_READONLY && ReadOnly() ? FReadOnlyCause : Cause(FDb, rc);
}

// Ends a transaction that failed. SQLite may have rolled it back already
// (a full disk, an I/O error); either way the failure that ended it is the
// one kept for the player, not what the rollback meets.
void THive::Rollback()
{
    if (!Sqlite().get_autocommit(FDb))
        Sqlite().exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Sets the connection up and creates the schema in a new (or empty) file.
// The file was looked at before (ProbeFile); the version is asked again, as
// another copy of the game may have made the file meanwhile.
LONG THive::Open()
{
    Sqlite().extended_result_codes(FDb, 1);
    Sqlite().busy_timeout(FDb, kBusyTimeoutMs);
    if (LONG error = Exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL"))
        return error;
    int version = 0;
    if (int rc = QueryInt(FDb, "PRAGMA user_version", version); rc != SQLITE_OK) {
        Slot().LastFailure = Cause(FDb, rc);
        return HiveError(rc);
    }
    if (version > kSchemaVersion) {
        Slot().LastFailure = "made by a newer NuvBrikko; left untouched";
        return ERROR_BADDB;
    }
    if (version == 0)
        return CreateSchema();
    // A store that cannot be looked through is read the careful way; its
    // reads will say what is wrong with it.
    FLargeValues = true;
    Step(stLargeValues, {int64_t{kLargeValue}}, [&](sqlite3_stmt* s) { FLargeValues = Sqlite().column_int(s, 0) != 0; });
    return ERROR_SUCCESS;
}

LONG THive::CreateSchema()
{
    // WAL lets readers go on while another copy of the game writes. The
    // switch takes the file for itself without a busy wait, so a second
    // copy opening the new file at the same moment makes it answer "locked"
    // at once: it is tried again for as long as a busy wait would last.
    for (int waited = 0;; waited += kWalRetryMs) {
        LONG error = Exec("PRAGMA journal_mode = WAL");
        if (error == ERROR_SUCCESS)
            break;
        if ((Sqlite().errcode(FDb) & 0xFF) != SQLITE_BUSY || waited >= kBusyTimeoutMs)
            return error;
        Sqlite().sleep(kWalRetryMs);
    }
    // The file is looked at again under the write lock, where no other copy
    // can be halfway through making it: one may have made the schema while
    // this one waited, and a file that has become anything else is refused.
    if (LONG error = Exec("BEGIN IMMEDIATE"))
        return error;
    TProbe shape = ReadShape(FDb);
    LONG error = ERROR_SUCCESS;
    if (shape.Kind == fkNew) {
        error = Exec(kSchema);
    } else if (shape.Kind != fkHive) {
        Slot().LastFailure = shape.Why;
        error = shape.Kind == fkFailed ? HiveError(shape.Code) : ERROR_BADDB;
    }
    if (error == ERROR_SUCCESS)
        error = Exec("COMMIT");
    if (error != ERROR_SUCCESS)
        Rollback();
    return error;
}

int THive::Step(TStatement which, std::initializer_list<TParam> params, const TRowReader& onRow)
{
    static const uint8_t kNothing = 0;
    sqlite3_stmt*& s = FStatements[which];
    int rc = s ? SQLITE_OK : Sqlite().prepare_v3(FDb, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    int index = 0;
    for (const TParam& param : params) {
        if (rc != SQLITE_OK)
            break;
        ++index;
        if (const auto* number = std::get_if<int64_t>(&param)) {
            rc = Sqlite().bind_int64(s, index, *number);
        } else if (const auto* text = std::get_if<std::string_view>(&param)) {
            rc = Sqlite().bind_text64(s, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            // An empty blob still needs an address, or it is bound as NULL.
            auto bytes = std::get<std::span<const uint8_t>>(param);
            rc = Sqlite().bind_blob64(s, index, bytes.empty() ? &kNothing : bytes.data(), bytes.size(), SQLITE_STATIC);
        }
    }
    if (rc == SQLITE_OK) {
        rc = Sqlite().step(s);
        if (rc == SQLITE_ROW && onRow)
            onRow(s);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Failed(rc);
    if (s) {
        Sqlite().reset(s);
        Sqlite().clear_bindings(s);
    }
    return rc;
}

LONG THive::FindKey(int64_t parent, const std::string& name, int64_t& id)
{
    int rc = Step(stFindKey, {parent, name}, [&](sqlite3_stmt* s) { id = Sqlite().column_int64(s, 0); });
    return RowResult(rc, ERROR_FILE_NOT_FOUND);
}

LONG THive::AddKey(int64_t parent, const std::string& name) { return HiveError(Step(stAddKey, {parent, name})); }

// SQLite begins a read on a file it may only read, where a write was asked
// for: the update is refused here, as its writes would be.
LONG THive::Begin()
{
    if (ReadOnly()) {
        Slot().LastFailure = FReadOnlyCause;
        return ERROR_ACCESS_DENIED;
    }
    if (FDepth == 0) {
        if (LONG error = Exec("BEGIN IMMEDIATE"))
            return error;
        FRefused = false;
    }
    ++FDepth;
    return ERROR_SUCCESS;
}

LONG THive::End(bool commit)
{
    if (FDepth == 0)
        return ERROR_INVALID_PARAMETER;
    FRefused = FRefused || !commit;
    if (--FDepth > 0)
        return ERROR_SUCCESS;
    LONG error = FRefused ? ERROR_SUCCESS : Exec("COMMIT");
    if (FRefused || error != ERROR_SUCCESS)
        Rollback();
    return error;
}

// Follows names down from parent. With create, the missing keys are added in
// one transaction, so a crash never leaves half a path; a path that is there
// already is only read, so that a hive that may not be written opens it.
LONG THive::WalkPath(int64_t parent, const std::vector<std::string>& names, bool create, int64_t& id,
                     bool& created)
{
    created = false;
    if (create && WalkPath(parent, names, false, id, created) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    if (create)
        if (LONG error = Begin())
            return error;
    id = parent;
    LONG error = ERROR_SUCCESS;
    for (const std::string& name : names) {
        error = FindKey(id, name, id);
        if (error == ERROR_FILE_NOT_FOUND && create) {
            error = AddKey(id, name);
            if (error == ERROR_SUCCESS) {
                id = Sqlite().last_insert_rowid(FDb);
                created = true;
            }
        }
        if (error != ERROR_SUCCESS)
            break;
    }
    if (create) {
        LONG ended = End(error == ERROR_SUCCESS);
        if (error == ERROR_SUCCESS)
            error = ended;
        if (error != ERROR_SUCCESS)
            created = false;
    }
    return error;
}

LONG THive::QueryValue(int64_t key, const std::string& name, int64_t limit, DWORD& type, size_t& size,
                        std::vector<uint8_t>& data)
{
    const auto read = [&](sqlite3_stmt* s) {
        (FLargeValues ? ReadLimitedValue : ReadWholeValue)(s, 0, type, size, data);
    };
    int rc = FLargeValues ? Step(stQueryLimited, {key, name, limit}, read) : Step(stQueryValue, {key, name}, read);
    return RowResult(rc, ERROR_FILE_NOT_FOUND);
}

LONG THive::SetValue(int64_t key, const std::string& name, DWORD type, const uint8_t* data, size_t size)
{
    FLargeValues = FLargeValues || size > kLargeValue;
    return HiveError(Step(stSetValue, {key, name, int64_t{type}, std::span<const uint8_t>(data, size)}));
}

// Deletes of no row are "not found"; the change count is read before the
// next statement can alter it.
LONG THive::DeleteValue(int64_t key, const std::string& name)
{
    int rc = Step(stDeleteValue, {key, name});
    if (rc != SQLITE_DONE)
        return HiveError(rc);
    return Sqlite().changes(FDb) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

LONG THive::DeleteKey(int64_t id)
{
    if (id <= kRootCount)
        return ERROR_ACCESS_DENIED;
    int rc = Step(stDeleteKey, {id});
    if (rc != SQLITE_DONE)
        return HiveError(rc);
    return Sqlite().changes(FDb) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

LONG THive::KeyAt(int64_t key, DWORD index, std::string& name)
{
    int rc = Step(stKeyAt, {key, int64_t{index}}, [&](sqlite3_stmt* s) { name = ColumnText(s, 0); });
    return RowResult(rc, ERROR_NO_MORE_ITEMS);
}

LONG THive::ValueAt(int64_t key, DWORD index, int64_t limit, std::string& name, DWORD& type, size_t& size,
                     std::vector<uint8_t>& data)
{
    const auto read = [&](sqlite3_stmt* s) {
        name = ColumnText(s, 0);
        (FLargeValues ? ReadLimitedValue : ReadWholeValue)(s, 1, type, size, data);
    };
    int rc = FLargeValues ? Step(stValueAtLimited, {key, int64_t{index}, limit}, read)
                          : Step(stValueAt, {key, int64_t{index}}, read);
    return RowResult(rc, ERROR_NO_MORE_ITEMS);
}

}  // namespace nuv
