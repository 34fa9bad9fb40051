/*
 * Keeps scores and achievement progress behind one SQLite connection and five statements prepared
 * when it opens. Reads and writes begin with Open(), which opens the database on first use; when
 * none can be had, writes do nothing and reads come back empty. The statements are reused from
 * call to call, so each use binds, steps, then resets and clears the bindings, leaving nothing
 * behind for the next caller. A failed write is logged by Run and not reported to the caller.
 */
#include "platform/services/ServicesDb.h"

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/prefs/StoreFile.h"

namespace cs {

namespace {
// IF NOT EXISTS lets the same text meet a file that already has the tables. The index holds board
// before time, matching the equality test on board and the range test on time in the queries
// below.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL, "
    "value INTEGER NOT NULL, tag TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_board ON scores (board, time);"
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL, "
    "completed INTEGER NOT NULL, time INTEGER NOT NULL);";

// SQLite picks the bare columns of a MAX() group from the row holding the maximum.
constexpr const char* kBest =
    "SELECT player, name, MAX(value) AS best FROM scores WHERE board = ?1 AND time >= ?2 "
    "GROUP BY player ORDER BY best DESC, player LIMIT ?3";
// Parameters ?1 to ?3 mean the same as in kBest, so BestScores binds both statements alike and
// adds only ?4.
constexpr const char* kBestOfPlayer =
    "SELECT player, name, MAX(value) AS best FROM scores WHERE board = ?1 AND time >= ?2 AND player = ?4 "
    "GROUP BY player ORDER BY best DESC LIMIT ?3";

void BindText(sqlite3_stmt* s, int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may be gone by the time the statement is
    // stepped.
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. SQL NULL becomes an empty string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

}  // namespace

ServicesDb::ServicesDb(std::string path) : path_(std::move(path)) {}
ServicesDb::~ServicesDb() { Close(); }

std::string ServicesDb::FileIn(const std::string& folder) {
    if (folder.empty()) return "services.db";
    return folder.back() == '/' ? folder + "services.db" : folder + "/services.db";
}

void ServicesDb::Close() {
    // Statements are finalized before the connection, since sqlite3_close refuses while any are
    // left. Finalizing null does nothing, so a half-prepared set or a second Close is fine.
    for (sqlite3_stmt** s : {&addScore_, &bestScores_, &bestScoresOfPlayer_, &getAchievement_, &setAchievement_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    opened_ = false;
}

bool ServicesDb::Prepare(sqlite3_stmt*& s, const char* sql) {
    return sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK;
}

// Preparing the statements also tests the columns: an existing scores table without tag gets past
// CREATE TABLE IF NOT EXISTS but fails at the INSERT, and the file is reported as Unusable.
StoreFile::Problem ServicesDb::OpenAt(const std::string& path) {
    StoreFile::Problem r = StoreFile::OpenFile(db_, path, kSchema, {"scores", "achievements"});
    if (r == StoreFile::Problem::None &&
        !(Prepare(addScore_, "INSERT INTO scores (board, player, name, value, tag, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)") &&
          Prepare(bestScores_, kBest) && Prepare(bestScoresOfPlayer_, kBestOfPlayer) &&
          Prepare(getAchievement_, "SELECT progress, completed FROM achievements WHERE id = ?1") &&
          Prepare(setAchievement_,
                  "INSERT INTO achievements (id, progress, completed, time) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT(id) DO UPDATE SET progress = excluded.progress, completed = excluded.completed, "
                  "time = excluded.time")))
        r = StoreFile::Problem::Unusable;  // tables of another schema
    if (r != StoreFile::Problem::None) Close();
    return r;
}

bool ServicesDb::Open() {
    // A failed opening is remembered too: later calls return false without trying again until
    // Close clears the flag.
    if (opened_) return db_ != nullptr;
    const auto open = [this](const std::string& path) { return OpenAt(path); };
    if (path_ == ":memory:")
        open(path_);
    else
        StoreFile::Open(path_, {"Services file", "scores and achievements", "starting anew"}, open);
    // Set after the attempts, because a failed OpenAt calls Close, which clears opened_.
    opened_ = true;
    return db_ != nullptr;
}

bool ServicesDb::Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // Reset comes before the bindings are cleared, and rc is kept from the step so that the log
    // tells the step's own error.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error(std::string("Services write failed: ") + sqlite3_errstr(rc));
    return false;
}

void ServicesDb::AddScore(const std::string& board, const std::string& playerId, const std::string& name,
                          int64_t value, const std::string& tag, int64_t timeMs) {
    if (!Open()) return;
    BindText(addScore_, 1, board);
    BindText(addScore_, 2, playerId);
    BindText(addScore_, 3, name);
    sqlite3_bind_int64(addScore_, 4, value);
    BindText(addScore_, 5, tag);
    sqlite3_bind_int64(addScore_, 6, timeMs);
    Run(addScore_);
}

// With scores of 10 and 30 for player a and 20 for player b, a limit of 2 gives a with 30, then b
// with 20; a limit of 1 gives only a. Equal bests are ordered by player id.
std::vector<LeaderboardEntry> ServicesDb::BestScores(const std::string& board, int64_t sinceMs,
                                                     const std::optional<std::string>& playerId, int limit) {
    std::vector<LeaderboardEntry> out;
    if (!Open()) return out;
    sqlite3_stmt* s = playerId ? bestScoresOfPlayer_ : bestScores_;
    BindText(s, 1, board);
    sqlite3_bind_int64(s, 2, sinceMs);
    sqlite3_bind_int(s, 3, limit);
    if (playerId) BindText(s, 4, *playerId);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back({board, ColumnText(s, 0), ColumnText(s, 1), sqlite3_column_int64(s, 2)});
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return out;
}

// An unknown id and a database that could not be opened both give nullopt.
std::optional<ServicesDb::AchievementRow> ServicesDb::GetAchievement(const std::string& id) {
    if (!Open()) return std::nullopt;
    BindText(getAchievement_, 1, id);
    std::optional<AchievementRow> row;
    if (sqlite3_step(getAchievement_) == SQLITE_ROW)
        row = AchievementRow{sqlite3_column_double(getAchievement_, 0), sqlite3_column_int(getAchievement_, 1) != 0};
    sqlite3_reset(getAchievement_);
    sqlite3_clear_bindings(getAchievement_);
    return row;
}

// Overwrites the row for id whatever it held, so a lower progress replaces a higher one.
void ServicesDb::SetAchievement(const std::string& id, const AchievementRow& row, int64_t timeMs) {
    if (!Open()) return;
    BindText(setAchievement_, 1, id);
    sqlite3_bind_double(setAchievement_, 2, row.progress);
    sqlite3_bind_int(setAchievement_, 3, row.completed ? 1 : 0);
    sqlite3_bind_int64(setAchievement_, 4, timeMs);
    Run(setAchievement_);
}

}  // namespace cs
