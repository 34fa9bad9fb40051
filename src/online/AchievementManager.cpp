/*
 * Keeps the achievements loaded with the content and saves progress towards them. Awake() marks
 * those already completed in CloudPrefs; ReportAchievement() finds one by name, stores its
 * progress as text and adds a completion flag once it reaches 100.
 */
#include "online/AchievementManager.h"

#include <string>

#include "foundation/CheckedPrefs.h"
#include "foundation/CloudPrefs.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(AchievementManager)

void Achievement::Describe(Fields<Achievement>& f) {
    f.Add("name", &Achievement::name)
        .Add("androidID", &Achievement::androidID)
        .Add("macName", &Achievement::macName)
        .Add("OKName", &Achievement::OKName);
}

void AchievementManager::Describe(Fields<AchievementManager>& f) {
    f.Add("achievements", &AchievementManager::achievements);
}

void AchievementManager::Awake() {
    // The name doubles as the key that ReportAchievement() writes, so renaming an achievement
    // loses its saved completion.
    for (Achievement& a : achievements) a.completed = CloudPrefs::GetInt(a.name, 0) == 1;
}

Achievement* AchievementManager::Find(std::string_view name) {
    for (Achievement& a : achievements)
        if (a.name == name) return &a;
    return nullptr;
}

Achievement* AchievementManager::GetAchievement(std::string_view name) {
    Achievement* a = Find(name);
    if (!a) Log::Warning("Achievement not found: " + std::string(name));
    return a;
}

void AchievementManager::ReportAchievement(std::string_view name, float completion) {
    AchievementManager* manager = OptionalSingleton<AchievementManager>();
    Achievement* a = manager ? manager->Find(name) : nullptr;
    if (!a) {
        Log::Warning("Can't find achievement with name: " + std::string(name));
        return;
    }
    // Only a completion seen when the manager was created stops the report; this run's keeps saving.
    if (a->completed) return;
    const std::string key(name);
    CheckedPrefs::SetString("Achievement-" + key, NumberText::N0(completion));
    // A report of 99.9 saves progress only; 100 or more also sets the flag that Awake() reads.
    if (completion >= 100.0f) CloudPrefs::SetInt(key, 1);
}

}  // namespace cs
