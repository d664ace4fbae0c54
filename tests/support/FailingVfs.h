/*
 * Wraps SQLite's default VFS in a static copy that has a larger per-file size and its own xOpen.
 * Each opened file is a TFile whose Base exposes kMethods. Its Inner handle sits directly behind
 * it in the same block and is opened by the real VFS. Every I/O method forwards to Inner except
 * Write, which returns Code() whenever it is not SQLITE_OK. All state lives in function-local
 * statics shared by every instance.
 */
#pragma once
// The system's SQLite file layer with writes that can be made to fail, as
// on a full disk or a failing one: while it exists it is the default for
// connections opened from then on, and passes everything through until
// FailWrites names a result code. Connections still open when it goes keep
// using it, passing everything through. Only one at a time.
#include <sqlite3.h>

#include <cstring>

namespace nuv::testing {

class TFailingVfs {
public:
    TFailingVfs()
    {
        // The copy is built only on the first construction. Later instances reuse it and only
        // reset the code and register it again.
        if (!Real()) {
            Real() = sqlite3_vfs_find(nullptr);
            Vfs() = *Real();
            // SQLite allocates szOsFile bytes for each open file. Adding sizeof(TFile) makes room
            // for the wrapper followed by the real VFS's own file structure.
            Vfs().szOsFile = static_cast<int>(sizeof(TFile)) + Real()->szOsFile;
            // The copy gets its own name and no list link, so registering it adds a separate VFS
            // instead of standing in for the real one.
            Vfs().zName = "nuv-failing";
            Vfs().pNext = nullptr;
            Vfs().xOpen = &Open;
        }
        Code() = SQLITE_OK;
        // Passing 1 makes this VFS the default for connections opened without naming one.
        sqlite3_vfs_register(&Vfs(), 1);
    }
    ~TFailingVfs()
    {
        Code() = SQLITE_OK;
        sqlite3_vfs_unregister(&Vfs());
        // The real VFS becomes the default again for new connections. Connections still open keep
        // calling the static copy, which now lets every write through because Code was reset.
        sqlite3_vfs_register(Real(), 1);
    }
    TFailingVfs(const TFailingVfs&) = delete;
    TFailingVfs& operator=(const TFailingVfs&) = delete;

    // Every write from now on answers code (SQLITE_OK: writes go through).
    void FailWrites(int code) { Code() = code; }

private:
    struct TFile {
        sqlite3_file Base;
        sqlite3_file* Inner;
    };

    static sqlite3_vfs& Vfs()
    {
        // A static, so the struct outlives any instance while connections still refer to it.
        static sqlite3_vfs vfs{};
        return vfs;
    }
    static sqlite3_vfs*& Real()
    {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static int& Code()
    {
        static int code = SQLITE_OK;
        return code;
    }
    static sqlite3_file* In(sqlite3_file* file) { return reinterpret_cast<TFile*>(file)->Inner; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* own = reinterpret_cast<TFile*>(file);
        // own + 1 is the first byte after the TFile, inside the block sized in the constructor.
        own->Inner = reinterpret_cast<sqlite3_file*>(own + 1);
        // Zeroed so that an open which fails early leaves Inner's pMethods null.
        std::memset(own->Inner, 0, static_cast<size_t>(Real()->szOsFile));
        int rc = Real()->xOpen(Real(), name, own->Inner, flags, outFlags);
        // SQLite calls xClose after a failed open only when pMethods is set. Mirroring Inner means
        // the wrapper is closed exactly when the real file has to be.
        own->Base.pMethods = own->Inner->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return In(f)->pMethods->xClose(In(f)); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return In(f)->pMethods->xRead(In(f), b, n, at); }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
    {
        // For example, after FailWrites(SQLITE_FULL) every write returns SQLITE_FULL without
        // reaching the file; reads, syncs and locks still go through.
        return Code() != SQLITE_OK ? Code() : In(f)->pMethods->xWrite(In(f), b, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return In(f)->pMethods->xTruncate(In(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return In(f)->pMethods->xSync(In(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return In(f)->pMethods->xFileSize(In(f), size); }
    static int Lock(sqlite3_file* f, int level) { return In(f)->pMethods->xLock(In(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return In(f)->pMethods->xUnlock(In(f), level); }
    static int CheckReserved(sqlite3_file* f, int* out) { return In(f)->pMethods->xCheckReservedLock(In(f), out); }
    static int Control(sqlite3_file* f, int op, void* arg) { return In(f)->pMethods->xFileControl(In(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return In(f)->pMethods->xSectorSize(In(f)); }
    static int Characteristics(sqlite3_file* f) { return In(f)->pMethods->xDeviceCharacteristics(In(f)); }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
    {
        return In(f)->pMethods->xShmMap(In(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags)
    {
        return In(f)->pMethods->xShmLock(In(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { In(f)->pMethods->xShmBarrier(In(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return In(f)->pMethods->xShmUnmap(In(f), del); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out)
    {
        return In(f)->pMethods->xFetch(In(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return In(f)->pMethods->xUnfetch(In(f), at, p); }

    // Version 3 includes the shared-memory and fetch members, so all of them are filled in and
    // forwarded.
    static constexpr sqlite3_io_methods kMethods = {
        3,         &Close,   &Read,   &Write,       &Truncate,   &Sync,      &FileSize, &Lock,  &Unlock,
        &CheckReserved, &Control, &SectorSize, &Characteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap,
        &Fetch,    &Unfetch,
    };
};

}  // namespace nuv::testing
