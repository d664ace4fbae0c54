#pragma once
// Runs a test's code at exact points of the SQLite work this process does:
// every connection opened while a hook exists is traced, and the start of
// each statement (and each connection's close) goes to the function set.
// Another process can so be made to write between two given statements,
// with no timing involved. Connections opened before the hook are not seen.
#include <sqlite3.h>

#include <functional>
#include <string>

namespace nuv::testing {

struct TStatementEvent {
    enum TKind { seStart, seClose } Kind;
    sqlite3* Db;
    std::string Sql;  // as written, "" for seClose
    bool ReadOnly;    // a connection opened for reading only
};

class TStatementHook {
public:
    using TFn = std::function<void(const TStatementEvent&)>;

    TStatementHook() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    ~TStatementHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install));
        Fn() = nullptr;
    }
    TStatementHook(const TStatementHook&) = delete;
    TStatementHook& operator=(const TStatementHook&) = delete;

    // Empty: the statements run untouched. The function may call Set itself.
    // A forked child clears it first, or its own connection would call the
    // parent's code.
    void Set(TFn fn) { Fn() = std::move(fn); }

private:
    static TFn& Fn()
    {
        static TFn fn;
        return fn;
    }
    static int Install(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &Trace, nullptr);
        return SQLITE_OK;
    }
    static int Trace(unsigned kind, void*, void* p, void*)
    {
        if (!Fn())
            return 0;
        TStatementEvent event{TStatementEvent::seClose, nullptr, "", false};
        if (kind == SQLITE_TRACE_STMT) {
            auto* statement = static_cast<sqlite3_stmt*>(p);
            event.Kind = TStatementEvent::seStart;
            event.Db = sqlite3_db_handle(statement);
            const char* sql = sqlite3_sql(statement);
            event.Sql = sql ? sql : "";
        } else {
            event.Db = static_cast<sqlite3*>(p);
        }
        event.ReadOnly = sqlite3_db_readonly(event.Db, "main") == 1;
        TFn fn = Fn();  // a copy: the function may set another, or none, while it runs
        fn(event);
        return 0;
    }
};

}  // namespace nuv::testing
