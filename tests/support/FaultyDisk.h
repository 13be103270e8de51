// A disk that fails as a real one does, for the store's tests: while a FaultyDisk is alive every
// SQLite file opened in the process goes through it. `Full` refuses every write and the growing of
// the log's index (as a full disk does, so an intact profile no longer opens for writing);
// `ReadOnly` opens every file read-only and refuses to create one (as a read-only folder does).
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace cw::test {

class FaultyDisk {
public:
    enum class Fault { None, Full, ReadOnly };

    explicit FaultyDisk(Fault fault) {
        Self() = this;
        this->fault = fault;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "crosswind-faulty-disk";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        vfs.xGetLastError = &LastError;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
        Self() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Mends the disk (or breaks it) while files stay open: a disk that fills during a session.
    void Set(Fault now) { fault = now; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };

    static FaultyDisk*& Self() {
        static FaultyDisk* self = nullptr;
        return self;
    }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Inner(sqlite3_file* f) { return Of(f)->inner; }
    int Errno() const { return fault.load() == Fault::Full ? ENOSPC : EACCES; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        File* wrapped = Of(file);
        wrapped->inner = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        wrapped->base.pMethods = nullptr;
        const bool onDisk = name != nullptr && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
        if (self->fault == Fault::ReadOnly && onDisk && (flags & SQLITE_OPEN_READWRITE)) {
            if (flags & SQLITE_OPEN_WAL) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self->real->xOpen(self->real, name, wrapped->inner, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (self->fault == Fault::ReadOnly && onDisk && outFlags) *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        static const sqlite3_io_methods methods = Methods(wrapped->inner->pMethods);
        wrapped->base.pMethods = &methods;
        return SQLITE_OK;
    }

    static int LastError(sqlite3_vfs* vfs, int size, char* out) {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        if (self->fault == Fault::None) return self->real->xGetLastError(self->real, size, out);
        return self->Errno();
    }

    static const sqlite3_io_methods*& RealMethods() {
        static const sqlite3_io_methods* methods = nullptr;
        return methods;
    }

    static sqlite3_io_methods Methods(const sqlite3_io_methods* inner) {
        RealMethods() = inner;
        sqlite3_io_methods m = *inner;
        m.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
        m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); };
        m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            const Fault now = Self() ? Self()->fault.load() : Fault::None;
            if (now == Fault::Full) return SQLITE_FULL;
            if (now == Fault::ReadOnly) return SQLITE_READONLY;
            return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Inner(f)->pMethods->xTruncate(Inner(f), s); };
        m.xSync = [](sqlite3_file* f, int fl) { return Inner(f)->pMethods->xSync(Inner(f), fl); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Inner(f)->pMethods->xFileSize(Inner(f), s); };
        m.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r); };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) { return Inner(f)->pMethods->xFileControl(Inner(f), op, a); };
        m.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); };
        // The log's index lives in a file beside the store that must grow before it is used: on a
        // full disk (or a read-only folder) that fails, and an intact profile does not open.
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
            if (Self() && Self()->fault.load() != Fault::None) return SQLITE_IOERR_SHMSIZE;
            return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, p);
        };
        m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl); };
        m.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), o, n, p); };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), o, p); };
        return m;
    }

    // The store's checkpointer writes from a thread of its own.
    std::atomic<Fault> fault{Fault::None};
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

}  // namespace cw::test
