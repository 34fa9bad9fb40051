/*
 * Puts a changed copy of SQLite's default VFS in front of the real one, so code that names no VFS
 * of its own meets the chosen fault with no change to itself. Open decides by fault, flags and
 * existence whether to refuse a file or hand it to the real VFS; an opened file then gets a method
 * table that forwards reads, locks and the rest but refuses writes and truncation. All state is
 * static because SQLite calls plain functions, so one instance may live at a time, and it must
 * exist before the store opens its database.
 */
#pragma once
// A disk that fails as real ones do, for the SQLite stores: while it lives, every SQLite file opened
// goes through it. Full: files that do not exist yet cannot be made and writes fail (ENOSPC);
// ReadOnly: files open for reading only (EROFS). The files on the real disk are left as they are.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace cs::test {

class FaultyDisk {
public:
    enum class Fault { Full, ReadOnly };

    explicit FaultyDisk(Fault fault) {
        // A null name asks for the current default VFS, so no other FaultyDisk may be registered
        // here, or real_ would point at vfs_ and Open would call itself.
        real_ = sqlite3_vfs_find(nullptr);
        fault_ = fault;
        // Copying keeps the path, delete, access and time functions of the real VFS; only the
        // members set below differ.
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        // SQLite allocates this many bytes per file: with an 8-byte header and a real file of 120,
        // it gives 128.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xGetLastError = &LastError;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering a known VFS again is allowed and makes it the default once more.
        sqlite3_vfs_register(real_, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
    /// The real file follows this header in the same block.
    struct File {
        // Must stay the first member, since SQLite's sqlite3_file pointer is cast to File and
        // back.
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline Fault fault_ = Fault::Full;
    static inline int lastError_ = 0;
    static inline sqlite3_io_methods methods_{};

    static int Fail(int rc, int error) {
        lastError_ = error;
        return rc;
    }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose only when pMethods is set, so the early returns below leave nothing
        // to close.
        f->base.pMethods = nullptr;
        int exists = 0;
        // Temporary files come with a null name and count as not existing, so both faults can
        // refuse them.
        if (name) real_->xAccess(real_, name, SQLITE_ACCESS_EXISTS, &exists);
        if (fault_ == Fault::Full && (flags & SQLITE_OPEN_CREATE) && !exists) return Fail(SQLITE_CANTOPEN, ENOSPC);
        if (fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
            if (!exists) return Fail(SQLITE_CANTOPEN, EROFS);
            // For example 0x106 (main database, create, read-write) becomes 0x101, and the real
            // open reports read-only through outFlags.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = real_->xOpen(real_, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        // Built once, from the first file opened, and kept for later instances; the forwarders
        // look up each file's own methods.
        if (!methods_.iVersion) {
            methods_ = *f->real()->pMethods;
            methods_.xClose = [](sqlite3_file* p) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xClose(r);
            };
            methods_.xRead = [](sqlite3_file* p, void* out, int n, sqlite3_int64 at) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xRead(r, out, n, at);
            };
            // The real file is never reached, so its contents stay unchanged whatever SQLite tries
            // to write.
            methods_.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return Fail(SQLITE_FULL, ENOSPC); };
            methods_.xTruncate = [](sqlite3_file*, sqlite3_int64) { return Fail(SQLITE_FULL, ENOSPC); };
            methods_.xSync = [](sqlite3_file* p, int flags) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xSync(r, flags);
            };
            methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xFileSize(r, size);
            };
            methods_.xLock = [](sqlite3_file* p, int l) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xLock(r, l);
            };
            methods_.xUnlock = [](sqlite3_file* p, int l) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xUnlock(r, l);
            };
            methods_.xCheckReservedLock = [](sqlite3_file* p, int* out) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xCheckReservedLock(r, out);
            };
            methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xFileControl(r, op, arg);
            };
            methods_.xSectorSize = [](sqlite3_file* p) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xSectorSize(r);
            };
            methods_.xDeviceCharacteristics = [](sqlite3_file* p) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xDeviceCharacteristics(r);
            };
            // Write-ahead logging needs the four shared-memory methods, which SQLite uses only
            // from version 2 of the table.
            methods_.xShmMap = [](sqlite3_file* p, int page, int size, int extend, void volatile** out) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xShmMap(r, page, size, extend, out);
            };
            methods_.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xShmLock(r, offset, n, flags);
            };
            methods_.xShmBarrier = [](sqlite3_file* p) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                r->pMethods->xShmBarrier(r);
            };
            methods_.xShmUnmap = [](sqlite3_file* p, int remove) {
                sqlite3_file* r = reinterpret_cast<File*>(p)->real();
                return r->pMethods->xShmUnmap(r, remove);
            };
            // No memory-mapped reads: every read goes through xRead.
            methods_.iVersion = 2;
        }
        f->base.pMethods = &methods_;
        return SQLITE_OK;
    }
    static int LastError(sqlite3_vfs*, int, char*) { return lastError_; }
};

}  // namespace cs::test
