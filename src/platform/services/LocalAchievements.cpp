/*
 * Stores achievement progress as database rows and keeps it from falling. ReportProgress reads the
 * row, merges the new value and writes it back; the queries read the row afresh, so no copy is
 * held here.
 */
#include "platform/services/LocalAchievements.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace cs {

namespace {
/// A stored progress read back: finite and within 0..100 (the file may have been edited).
double Sane(double p) { return std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 0.0; }
}  // namespace

LocalAchievements::LocalAchievements(std::shared_ptr<ServicesDb> db, WallClock clock)
    : db_(std::move(db)), clock_(std::move(clock)) {}

// Keeps the higher of stored and reported progress: 25 after 40 stays 40, and 130 is cut to 100
// and completes. A completed row is not written again.
void LocalAchievements::ReportProgress(const std::string& achievementId, double percent) {
    if (!std::isfinite(percent)) {
        Log::Warning("Achievement " + achievementId + ": progress is not a number; ignored");
        return;
    }
    ServicesDb::AchievementRow row = db_->GetAchievement(achievementId).value_or(ServicesDb::AchievementRow{});
    if (row.completed) return;
    row.progress = std::max(Sane(row.progress), std::clamp(percent, 0.0, 100.0));
    row.completed = row.progress >= 100.0;
    db_->SetAchievement(achievementId, row, clock_());
    if (row.completed) Log::Info("Achievement completed: " + achievementId);
}

double LocalAchievements::Progress(const std::string& achievementId) const {
    auto row = db_->GetAchievement(achievementId);
    if (!row) return 0.0;
    return row->completed ? 100.0 : Sane(row->progress);
}

// Goes by the stored flag alone: a row edited to 100 without it counts as completed only after the
// next report.
bool LocalAchievements::IsCompleted(const std::string& achievementId) const {
    auto row = db_->GetAchievement(achievementId);
    return row && row->completed;
}

void LocalAchievements::ShowAchievements() { Log::Info("Achievements view: this platform has none to open"); }

}  // namespace cs
