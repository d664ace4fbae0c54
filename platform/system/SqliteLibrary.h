#pragma once
// SQLite, loaded with the store's first open (dlopen) rather than with the
// program: the first frame does not need it, and mapping it costs every
// start about half a millisecond. One table of the functions the store
// calls, each named as SQLite names it without the sqlite3_ prefix.
#include <sqlite3.h>

#include <string>

namespace nuv {

#define NUV_SQLITE_FUNCTIONS(X)                                                                                     \
    X(bind_blob64) X(bind_int64) X(bind_text64) X(busy_timeout) X(changes) X(clear_bindings) X(close_v2)            \
    X(column_blob) X(column_bytes) X(column_int) X(column_int64) X(column_text) X(column_type) X(db_config)         \
    X(errcode) X(errmsg) X(errstr) X(exec) X(extended_result_codes) X(finalize) X(get_autocommit)                  \
    X(last_insert_rowid) X(open_v2) X(prepare_v2) X(prepare_v3) X(reset) X(sleep) X(step) X(system_errno)

struct TSqliteApi {
#define NUV_SQLITE_POINTER(name) decltype(&::sqlite3_##name) name = nullptr;
    NUV_SQLITE_FUNCTIONS(NUV_SQLITE_POINTER)
#undef NUV_SQLITE_POINTER
};

// Loads the library at the first call; false, with the reason, when it or
// one of its functions cannot be had (and at every later call).
bool LoadSqlite(std::string& reason);
// The table, once LoadSqlite has succeeded: for the calls on a store opened.
const TSqliteApi& Sqlite();

}  // namespace nuv
