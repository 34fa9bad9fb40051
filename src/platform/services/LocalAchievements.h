/*
 * Implements the achievements interface on a database that other owners may share, with a
 * replaceable clock that supplies the time passed along with each write.
 */
#pragma once
// Achievements kept on this machine (ServicesDb); the achievements view only logs.
#include <memory>

#include "platform/services/Achievements.h"
#include "platform/services/ServicesDb.h"
#include "platform/services/WallClock.h"

namespace cs {

class LocalAchievements : public Achievements {
public:
    // db must not be null; reports and queries use it unchecked.
    explicit LocalAchievements(std::shared_ptr<ServicesDb> db, WallClock clock = SystemWallClockMs);

    void ReportProgress(const std::string& achievementId, double percent) override;
    double Progress(const std::string& achievementId) const override;
    bool IsCompleted(const std::string& achievementId) const override;
    void ShowAchievements() override;

private:
    std::shared_ptr<ServicesDb> db_;
    WallClock clock_;
};

}  // namespace cs
