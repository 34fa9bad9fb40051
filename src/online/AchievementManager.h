#pragma once
// Achievements of the game. Only the report exists so far: progress is kept in the saved preferences.
#include <string_view>

namespace cs {

class AchievementManager {
public:
    /// Stores "Achievement-" + name = the completion (no decimals); 100 or more also stores name = 1.
    /// An achievement already completed is left alone.
    static void ReportAchievement(std::string_view name, float completion);
};

}  // namespace cs
