#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace cs {

namespace {

namespace fs = std::filesystem;

enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kFileName = "prefs.db";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

/// The open store: one connection and its prepared statements.
class Store {
public:
    ~Store() { Close(); }

    bool Open(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return Fail();
        sqlite3_busy_timeout(db_, 2000);
        if (!Exec("PRAGMA journal_mode=WAL") || !Exec(kSchema) || !Healthy()) return Fail();
        return Prepare(select_, "SELECT kind, value FROM prefs WHERE key = ?1") &&
               Prepare(upsert_,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
               Prepare(delete_, "DELETE FROM prefs WHERE key = ?1") && Prepare(deleteAll_, "DELETE FROM prefs") &&
               Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") && Prepare(rollback_, "ROLLBACK");
    }

    bool OpenInMemory() { return Open(":memory:"); }

    void Close() {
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
        if (found) fn(static_cast<Kind>(sqlite3_column_int(select_, 0)), select_);
        sqlite3_reset(select_);
        return found;
    }

    template <class B>
    void Write(std::string_view key, Kind kind, B&& bindValue) {
        Bind(upsert_, key);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
        bindValue(upsert_, 3);
        Run(upsert_);
    }

    void Delete(std::string_view key) {
        Bind(delete_, key);
        Run(delete_);
    }
    void DeleteAll() { Run(deleteAll_); }

    void Begin() {
        failedInBatch_ = false;
        Run(begin_);
    }
    void End() { Run(failedInBatch_ ? rollback_ : commit_); }

    int depth = 0;

private:
    bool Fail() {
        Close();
        return false;
    }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool Prepare(sqlite3_stmt*& s, const char* sql) {
        return sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK || Fail();
    }
    bool Healthy() {
        sqlite3_stmt* s = nullptr;
        bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
                  sqlite3_step(s) == SQLITE_ROW;
        const auto* text = ok ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : nullptr;
        ok = text && std::string_view(text) == "ok";
        sqlite3_finalize(s);
        return ok;
    }
    static void Bind(sqlite3_stmt* s, std::string_view key) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    void Run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return;
        failedInBatch_ = true;
        Log::Error(std::string("Preferences write failed: ") + sqlite3_errstr(rc));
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
    bool open = false;
};

Globals& G() {
    static Globals g;
    return g;
}

/// Moves an unreadable store file (and its journal files) aside; returns the new name.
std::string MoveAside(const std::string& path) {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path, target, ec);
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
    return target;
}

Store& Open() {
    Globals& g = G();
    if (g.open) return g.store;
    g.open = true;
    std::error_code ec;
    fs::create_directories(g.folder, ec);
    const std::string path = PlayerPrefs::FilePath();
    if (g.store.Open(path)) return g.store;
    if (fs::exists(path, ec)) {
        std::string moved = MoveAside(path);
        Log::Error("Preferences file " + path + " could not be read; moved it to " + moved +
                   " and starting from defaults");
        if (g.store.Open(path)) return g.store;
    }
    Log::Error("Preferences file " + path + " could not be opened; settings will not be kept");
    g.store.OpenInMemory();
    return g.store;
}

}  // namespace

std::string PlayerPrefs::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/courtside/";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/courtside/";
    return "./courtside/";
}

void PlayerPrefs::SetDataFolder(std::string folder) {
    Close();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    G().folder = std::move(folder);
}

std::string PlayerPrefs::DataFolder() { return G().folder; }
std::string PlayerPrefs::FilePath() { return G().folder + kFileName; }

void PlayerPrefs::Close() {
    Globals& g = G();
    g.store.Close();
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
        if (k == Kind::Int && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            out = static_cast<int>(v);
    });
    return out;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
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
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string out(defaultValue);
    Open().Read(key, [&](Kind k, sqlite3_stmt* s) {
        if (k != Kind::String) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return out;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Open().Read(key, [](Kind, sqlite3_stmt*) {});
}

void PlayerPrefs::DeleteKey(std::string_view key) { Open().Delete(key); }
void PlayerPrefs::DeleteAll() { Open().DeleteAll(); }

PlayerPrefs::Batch::Batch() {
    Store& s = Open();
    if (s.depth++ == 0) s.Begin();
}

PlayerPrefs::Batch::~Batch() {
    Store& s = Open();
    if (s.depth > 0 && --s.depth == 0) s.End();
}

}  // namespace cs
