#include "online/AchievementManager.h"

#include <cmath>
#include <string>

#include "foundation/CloudPrefs.h"

namespace cs {

void AchievementManager::ReportAchievement(std::string_view name, float completion) {
    const std::string key(name);
    if (CloudPrefs::GetInt(key, 0) == 1) return;
    CloudPrefs::SetInt("Achievement-" + key, static_cast<int>(std::lround(completion)));
    if (completion >= 100.0f) CloudPrefs::SetInt(key, 1);
}

}  // namespace cs
