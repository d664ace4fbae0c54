#include "platform/system/SqliteLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace nuv {

namespace {

TSqliteApi Api;

}  // namespace

bool LoadSqlite(std::string& reason)
{
    static std::string failure;
    static const bool loaded = [] {
        TSharedLibrary library("libsqlite3.so.0", failure);
        bool found = bool(library);
#define NUV_SQLITE_FIND(name) found = found && library.Find(Api.name, "sqlite3_" #name, failure);
        NUV_SQLITE_FUNCTIONS(NUV_SQLITE_FIND)
#undef NUV_SQLITE_FIND
        if (found)
            library.Keep();
        return found;
    }();
    if (!loaded)
        reason = failure;
    return loaded;
}

const TSqliteApi& Sqlite() { return Api; }

}  // namespace nuv
