#pragma once
// The game service's achievements: progress in percent, completed at 100.
#include <string>

namespace cs {

class Achievements {
public:
    virtual ~Achievements() = default;

    /// Records progress (0 to 100); progress never goes back, and 100 completes the achievement.
    virtual void ReportProgress(const std::string& achievementId, double percent) = 0;
    /// The recorded progress, 0 when none.
    virtual double Progress(const std::string& achievementId) const = 0;
    virtual bool IsCompleted(const std::string& achievementId) const = 0;
    /// Opens the service's achievements view.
    virtual void ShowAchievements() = 0;
};

}  // namespace cs
