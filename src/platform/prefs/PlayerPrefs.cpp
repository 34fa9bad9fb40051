/*
 * Keeps typed settings in one SQLite table, behind a single connection for the whole process that
 * opens on first use. Reads and writes reach it through Open() and reuse statements prepared at
 * opening, so each run has to leave its statement reset and unbound. A write on its own is
 * committed and checkpointed at once. Writes inside a Batch share one transaction, which the
 * outermost Batch ends with a commit, or with a rollback if one of them failed.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/StoreFile.h"

namespace cs {

namespace {

// These numbers are stored in the kind column, so changing one would misread existing files.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kFileName = "prefs.db";
// The value column has no declared type, so SQLite keeps integers, floats and text just as they
// were bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

/// The open store: one connection and its prepared statements.
class Store {
public:
    ~Store() { Close(); }

    StoreFile::Problem Open(const std::string& path) {
        StoreFile::Problem r = StoreFile::OpenFile(db_, path, kSchema, {"prefs"});
        // The schema leaves an existing table as it is, so a prefs table with other columns first
        // shows up here, when the statements fail to prepare.
        if (r == StoreFile::Problem::None && !PrepareAll()) r = StoreFile::Problem::Unusable;  // another schema
        if (r != StoreFile::Problem::None) Close();
        return r;
    }

    void Close() {
        // Statements go before the connection, as sqlite3_close refuses while one is left.
        // Finalizing null does nothing, so closing twice, as the destructor may do, is fine.
        for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    /// Runs fn with the row of key bound; false when the key is absent.
    template <class F>
    bool Read(std::string_view key, F&& fn) {
        Bind(select_, key);
        bool found = sqlite3_step(select_) == SQLITE_ROW;
        // fn has to copy what it wants to keep: text pointers taken from the row are no longer
        // valid after the reset.
        if (found) fn(static_cast<Kind>(sqlite3_column_int(select_, 0)), select_);
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);  // the key was bound in place: nothing may keep pointing at it
        return found;
    }

    template <class B>
    void Write(std::string_view key, Kind kind, B&& bindValue) {
        Bind(upsert_, key);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
        bindValue(upsert_, 3);
        if (Run(upsert_)) Committed();
    }

    void Delete(std::string_view key) {
        Bind(delete_, key);
        if (Run(delete_)) Committed();
    }
    void DeleteAll() {
        if (Run(deleteAll_)) Committed();
    }

    void Begin() {
        // Run also sets this flag for failures outside a batch, and an old one must not roll back
        // this batch.
        failedInBatch_ = false;
        Run(begin_);
    }
    void End() {
        // One failed write undoes the whole batch: if the second of three fails, none is kept.
        if (Run(failedInBatch_ ? rollback_ : commit_)) Checkpoint();
    }

    // The number of Batch objects now open; above zero, writes leave the checkpoint to End.
    int depth = 0;

private:
    bool Prepare(sqlite3_stmt*& s, const char* sql) { return sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK; }
    bool PrepareAll() {
        // Callers rely on the column order here: 0 is the kind, 1 the value.
        return Prepare(select_, "SELECT kind, value FROM prefs WHERE key = ?1") &&
               Prepare(upsert_,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
               Prepare(delete_, "DELETE FROM prefs WHERE key = ?1") && Prepare(deleteAll_, "DELETE FROM prefs") &&
               Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") && Prepare(rollback_, "ROLLBACK");
    }
    /// A write outside a batch is a committed batch of its own.
    void Committed() {
        if (depth == 0) Checkpoint();
    }
    /// Copies what was just committed into the main file and empties the write-ahead log, so a log
    /// damaged later (a crash, a bad disk block) holds nothing the main file lacks.
    void Checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }
    /// Bound in place, not copied: every statement runs and clears its bindings before the caller's
    /// text goes.
    static void Bind(sqlite3_stmt* s, std::string_view key) {
        // The length is passed along, so the key needs no terminating zero.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    bool Run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        // Reset before the result is judged, so a statement that failed can be used again.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        failedInBatch_ = true;
        Log::Error(std::string("Preferences write failed: ") + sqlite3_errstr(rc));
        return false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    bool failedInBatch_ = false;
};

struct Globals {
    std::string folder = PlayerPrefs::DefaultDataFolder();
    Store store;
    // Set once opening has been tried, whether or not it worked.
    bool open = false;
};

Globals& G() {
    static Globals g;
    return g;
}

Store& Open() {
    Globals& g = G();
    if (g.open) return g.store;
    // Set before the attempt, so a file that fails to open is not tried again on each access, only
    // after Close().
    g.open = true;
    StoreFile::Open(PlayerPrefs::FilePath(), {"Preferences file", "settings", "starting from defaults"},
                    [&](const std::string& path) { return g.store.Open(path); });
    return g.store;
}

}  // namespace

std::string PlayerPrefs::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted; a relative or empty one falls through to HOME, and
    // without that to the working directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/courtside/";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/courtside/";
    return "./courtside/";
}

void PlayerPrefs::SetDataFolder(std::string folder) {
    // Closing first makes the next access open the file in the new folder.
    Close();
    // FilePath simply joins folder and file name, so the slash has to be there. An empty folder
    // stays empty and means the working directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    G().folder = std::move(folder);
}

std::string PlayerPrefs::DataFolder() { return G().folder; }
std::string PlayerPrefs::FilePath() { return G().folder + kFileName; }

void PlayerPrefs::Close() {
    Globals& g = G();
    g.store.Close();
    // A Batch still alive at this point finds zero in its destructor and does not end a
    // transaction that is gone.
    g.store.depth = 0;
    g.open = false;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Open().Write(key, Kind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    int out = defaultValue;
    Open().Read(key, [&](Kind k, sqlite3_stmt* s) {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        // No conversion between kinds: a float stored under the key gives the default. So does an
        // integer that does not fit, such as 3000000000, which the cast would otherwise change.
        if (k == Kind::Int && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            out = static_cast<int>(v);
    });
    return out;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Every float fits a double exactly, so GetFloat's cast returns the same number.
    Open().Write(key, Kind::Float, [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    float out = defaultValue;
    Open().Read(key, [&](Kind k, sqlite3_stmt* s) {
        if (k == Kind::Float) out = static_cast<float>(sqlite3_column_double(s, 1));
    });
    return out;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Open().Write(key, Kind::String, [value](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string out(defaultValue);
    Open().Read(key, [&](Kind k, sqlite3_stmt* s) {
        if (k != Kind::String) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The size is asked for after the text, since fetching the text may convert the value.
        // Using it keeps zero bytes within the string.
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return out;
}

bool PlayerPrefs::Holds(std::string_view key, std::string_view value) {
    bool same = false;
    Open().Read(key, [&](Kind k, sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // Compared in the row itself, without building a string; an absent key or another kind
        // gives false.
        same = k == Kind::String && std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1))) == value;
    });
    return same;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Open().Read(key, [](Kind, sqlite3_stmt*) {});
}

void PlayerPrefs::DeleteKey(std::string_view key) { Open().Delete(key); }
void PlayerPrefs::DeleteAll() { Open().DeleteAll(); }

PlayerPrefs::Batch::Batch() {
    Store& s = Open();
    // Only the outermost batch begins a transaction: a nested one takes depth from 1 to 2 and
    // back, and End runs when the outer one brings it to 0.
    if (s.depth++ == 0) s.Begin();
}

PlayerPrefs::Batch::~Batch() {
    Store& s = Open();
    if (s.depth > 0 && --s.depth == 0) s.End();
}

}  // namespace cs
