#pragma once
// The SQLite file behind the local leaderboards and achievements ("services.db" in the data
// folder). Every statement is prepared once with bound parameters. It opens as every store file does
// (StoreFile): a busy, full or read-only file is left alone and the scores live in memory for the
// run; a damaged or foreign file is moved aside with a log line and a fresh one started.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/StoreFile.h"
#include "platform/services/Leaderboards.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cs {

class ServicesDb {
public:
    /// path: the database file (":memory:" for none); opened on first use.
    explicit ServicesDb(std::string path);
    ~ServicesDb();
    ServicesDb(const ServicesDb&) = delete;
    ServicesDb& operator=(const ServicesDb&) = delete;

    /// "services.db" in folder.
    static std::string FileIn(const std::string& folder);

    void AddScore(const std::string& board, const std::string& playerId, const std::string& name, int64_t value,
                  const std::string& tag, int64_t timeMs);
    /// Each player's best score since sinceMs, highest first (only playerId's when it is given).
    std::vector<LeaderboardEntry> BestScores(const std::string& board, int64_t sinceMs,
                                             const std::optional<std::string>& playerId, int limit);

    struct AchievementRow {
        double progress = 0.0;
        bool completed = false;
    };
    std::optional<AchievementRow> GetAchievement(const std::string& id);
    void SetAchievement(const std::string& id, const AchievementRow& row, int64_t timeMs);

    /// Closes the file; the next use opens it again.
    void Close();

private:
    bool Open();
    StoreFile::Problem OpenAt(const std::string& path);
    bool Prepare(sqlite3_stmt*& s, const char* sql);
    bool Run(sqlite3_stmt* s);

    std::string path_;
    bool opened_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* addScore_ = nullptr;
    sqlite3_stmt* bestScores_ = nullptr;
    sqlite3_stmt* bestScoresOfPlayer_ = nullptr;
    sqlite3_stmt* getAchievement_ = nullptr;
    sqlite3_stmt* setAchievement_ = nullptr;
};

}  // namespace cs
