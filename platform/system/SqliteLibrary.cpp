/*
 * Fills one file-wide table of SQLite entry points by handing LoadOnce the library name, the table
 * and a lambda that looks up each function. Sqlite() returns that table.
 */
#include "platform/system/SqliteLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

namespace {

TSqliteApi Api;

}  // namespace

bool LoadSqlite(std::string& reason)
{
    return LoadOnce("libsqlite3.so.0", Api, [](TSharedLibrary& library, TSqliteApi& api, std::string& failure) {
        bool found = true;
// The && stops further lookups after the first missing symbol, leaving its reason in failure.
#define NUV_FIND(name) found = found && library.Find(api.name, "sqlite3_" #name, failure);
        NUV_SQLITE_FUNCTIONS(NUV_FIND)
#undef NUV_FIND
        return found;
    }, reason);
}

const TSqliteApi& Sqlite() { return Api; }

}  // namespace nuv
