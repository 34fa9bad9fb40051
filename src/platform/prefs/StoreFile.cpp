/*
 * Opens an SQLite store and decides what becomes of its file when that fails. OpenFile checks one
 * path step by step and stops at the first problem, which Classify derives from SQLite's result
 * and the system error. Open drives a caller's function that opens a path: first the real one,
 * then the same path again if a bad file was moved out of the way, and at last an in-memory
 * database. The database handle belongs to the caller throughout, also after a failure.
 */
#include "platform/prefs/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/core/FileRotation.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqliteMemory.h"

namespace cs {

namespace {
namespace fs = std::filesystem;

using Problem = StoreFile::Problem;

// db is null when SQLite could not even allocate a handle, so there is no system error to ask for.
Problem Result(sqlite3* db, int rc) { return StoreFile::Classify(rc, db ? sqlite3_system_errno(db) : 0); }

/// A file that holds tables, none of them ours, belongs to something else.
Problem Ours(sqlite3* db, std::initializer_list<const char*> tables) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s, nullptr);
    bool any = false, ours = false;
    // rc is SQLITE_OK from the prepare on the first round and SQLITE_ROW after it. A failed
    // prepare skips the loop and keeps its code for the check below.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(s)) != SQLITE_ROW) break;
        any = true;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        for (const char* t : tables) ours = ours || (name && std::string_view(name) == t);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return Result(db, rc);
    // A new file has no tables and passes; one table of ours among foreign ones is enough.
    return any && !ours ? Problem::Unusable : Problem::None;
}

// SQLite reports damage as rows of text under a successful result, so the text decides: a sound
// file gives the single row "ok", and the first row is enough to tell.
Problem QuickCheck(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    Problem r = rc == SQLITE_ROW ? Problem::None : Result(db, rc);
    const auto* text = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : nullptr;
    if (rc == SQLITE_ROW && (!text || std::string_view(text) != "ok")) r = Problem::Damaged;
    sqlite3_finalize(s);
    return r;
}

/// Moves a store file aside and drops its journal files; the new name, or empty with ec set.
std::string MoveAside(const std::string& path, std::error_code& ec) {
    std::string target = FileRotation::MoveAside(path, ec);
    if (ec) return {};
    std::error_code ignored;
    // A journal left behind would be taken for that of the fresh file made under the same name.
    // Often neither exists, so errors are ignored.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ignored);
    return target;
}
}  // namespace

Problem StoreFile::Classify(int result, int systemError) {
    // The low byte is the primary result; extended codes add detail above it. SQLITE_IOERR_WRITE
    // is 778, and 778 & 0xFF gives 10, SQLITE_IOERR.
    switch (result & 0xFF) {
        case SQLITE_OK: return Problem::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Problem::Busy;
        case SQLITE_FULL: return Problem::Full;
        case SQLITE_READONLY: return Problem::ReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Problem::Damaged;
        default: break;
    }
    // A file or journal that could not be made or written says why through the system's error (kept
    // by SQLite for these two results only).
    const int code = result & 0xFF;
    // Results without a case above end as Unusable, which makes Open move the file aside; one that
    // must leave the file in place needs its own case.
    if (code != SQLITE_CANTOPEN && code != SQLITE_IOERR) return Problem::Unusable;
    switch (systemError) {
        case ENOSPC:
        case EDQUOT: return Problem::Full;
        case EROFS:
        case EACCES:
        case EPERM: return Problem::ReadOnly;
        default: break;
    }
    return code == SQLITE_IOERR ? Problem::DiskError : Problem::Unusable;
}

// A path refused before sqlite3_open_v2 leaves db as it came in, so a caller that closes it
// afterwards has to pass it in as null.
Problem StoreFile::OpenFile(sqlite3*& db, const std::string& path, const char* schema,
                            std::initializer_list<const char*> tables) {
    // A folder, a FIFO or a device by that name is no store file (reading a FIFO may never end).
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return Problem::Unusable;
    // SQLite accepts another allocator only before its first use, so this precedes the open; the
    // static runs it once per process.
    [[maybe_unused]] static const bool pooled = SqliteMemory::Install();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const Problem p = Result(db, rc);
        // Not even readable by this user: the file's permissions, not a read-only disk.
        if (p == Problem::ReadOnly && fs::exists(status) && access(path.c_str(), R_OK) != 0 && errno == EACCES)
            return Problem::NoAccess;
        return p;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite opens a file it may not write for reading only; the store would then fail every write.
    if (sqlite3_db_readonly(db, "main") == 1) return Problem::ReadOnly;
    // Opening does not read the file's content, so one that is no database is first noticed here.
    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return Result(db, rc);
    // This has to precede the schema, which would add our tables to a foreign file and so let it
    // pass.
    if (Problem p = Ours(db, tables); p != Problem::None) return p;
    // The schema runs on every open, so its statements must accept tables that already exist.
    if ((rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr)) != SQLITE_OK) return Result(db, rc);
    return QuickCheck(db);
}

// open can be called up to three times, so each call has to cope with a handle that a failed one
// left behind.
bool StoreFile::Open(const std::string& path, const Names& names, const std::function<Problem(const std::string&)>& open) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const Problem p = open(path);
    if (p == Problem::None) return true;
    const std::string file = std::string(names.file) + " " + path;
    const std::string notSaved = std::string("; ") + names.kept + " will not be saved this run";
    switch (p) {
        case Problem::Busy: Log::Warning(file + " is in use by another program" + notSaved); break;
        case Problem::Full: Log::Warning(file + " cannot be written: the disk is full" + notSaved); break;
        case Problem::ReadOnly: Log::Warning(file + " cannot be written: the disk or file is read-only" + notSaved); break;
        case Problem::NoAccess: Log::Warning(file + " cannot be read: permission denied" + notSaved); break;
        case Problem::DiskError: Log::Warning(file + " could not be read from the disk (an I/O error)" + notSaved); break;
        default: {
            const char* what = p == Problem::Damaged ? " could not be read" : " is not a store of this game";
            // symlink_status does not follow links, so a dangling link counts as present and is
            // moved. With nothing at the path there is nothing to move.
            if (!fs::exists(fs::symlink_status(path, ec))) {
                Log::Error(file + " could not be opened; " + names.kept + " will not be kept");
                break;
            }
            std::error_code moveError;
            const std::string moved = MoveAside(path, moveError);
            if (moveError) {
                Log::Error(file + what + " and could not be moved aside (" + moveError.message() + ")" + notSaved);
                break;
            }
            Log::Error(file + what + "; moved it to " + moved + " and " + names.fresh);
            if (open(path) == Problem::None) return true;
            Log::Error(file + " could not be opened; " + names.kept + " will not be kept");
        }
    }
    // Reached after every failure; false tells the caller that what it writes now ends with the
    // process.
    open(":memory:");
    return false;
}

}  // namespace cs
