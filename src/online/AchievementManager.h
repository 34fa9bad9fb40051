#pragma once
// The player's achievements, kept in the saved preferences only: the last reported progress as a
// checked text, and a plain flag once it reached 100.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

/// One achievement of the content (only the name is read).
struct Achievement {
    std::string name;
    std::string androidID;
    std::string macName;
    int OKName = 0;
    /// Completed in an earlier run (read when the manager is created).
    bool completed = false;

    static void Describe(Fields<Achievement>& f);
};

class AchievementManager : public SingletonScript<AchievementManager> {
    CS_COMPONENT(AchievementManager, SingletonScript<AchievementManager>)
public:
    static void Describe(Fields<AchievementManager>& f);

    std::vector<Achievement> achievements;

    /// Reads which achievements were completed before.
    void Awake() override;

    /// Saves the progress of an achievement not completed before; 100 or more also marks it done.
    static void ReportAchievement(std::string_view name, float completion);
    /// The record with that name, or null (logged).
    Achievement* GetAchievement(std::string_view name);
    /// Does nothing.
    static void ShowAchievements() {}

private:
    Achievement* Find(std::string_view name);
};

}  // namespace cs
