/*
 * Loads the mission list and keeps the progress of one current mission. LogEvent and UpdateMission
 * add to currentMetadata, CompleteMission moves the level counters on and raises the event, and
 * UpdateUI clears the mission and publishes the new level. Without a current mission the progress
 * methods change nothing.
 */
#include "modes/MissionManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "modes/Databasex.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionManager)

namespace {
std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

MissionEvent EventNamed(const std::string& field) {
    static constexpr std::array<std::pair<const char*, MissionEvent>, 4> kEvents{
        {{"score", MissionEvent::Score}, {"dunk", MissionEvent::Dunk}, {"round", MissionEvent::Round},
         {"chain", MissionEvent::Chain}}};
    const std::string name = Lower(field);
    for (const auto& [text, event] : kEvents)
        if (name == text) return event;
    // An unknown name is logged and counted as Score, so the record is still loaded.
    Log::Error("Error, didn't find mission event named: " + field);
    return MissionEvent::Score;
}

MissionScope ScopeNamed(const std::string& field) {
    const std::string name = Lower(field);
    if (name == "game") return MissionScope::Game;
    if (name == "global") return MissionScope::Global;
    Log::Error("Error, didn't find mission scope named: " + name);
    return MissionScope::Game;
}
}  // namespace

void MissionManager::Describe(Fields<MissionManager>& f) {
    f.Add("levelCount", &MissionManager::levelCount)
        .Add("debugDisableMissions", &MissionManager::debugDisableMissions)
        .Add("debugForceMissionNum", &MissionManager::debugForceMissionNum);
}

void MissionManager::SetDatabase(std::string_view data) {
    std::vector<Mission> loaded;
    for (const Databasex::Record& r : Databasex::Records(data)) {
        const std::optional<int> target = Databasex::IntegerField(r, 4);
        // A record whose target is not a number is skipped whole, before its names are looked up.
        if (!target) continue;
        Mission m;
        m.id = r.fields[0];
        m.description = r.fields[1];
        m.targetEvent = EventNamed(r.fields[2]);
        m.targetEventMetadata = r.fields[3];
        m.targetScore = *target;
        m.scope = ScopeNamed(r.fields[5]);
        Log::Info(m.id);
        loaded.push_back(std::move(m));
    }
    // Replaces the list in one step at the end. Pointers handed out earlier by MissionForID are
    // invalid from here on.
    missions = std::move(loaded);
}

bool MissionManager::IsChallengeGame() { return GameState::i()->GameType == GameType::Hotspots; }

void MissionManager::LogEvent(MissionEvent ach, const std::string&, int score) {
    if (currentMission && !completedMission && IsChallengeGame() && ach == currentMission->targetEvent)
        currentMetadata += score;
}

void MissionManager::UpdateMission(MissionEvent, const std::string&, int score) {
    if (currentMission) currentMetadata += score;
}

int MissionManager::GetPointsLeftForCurrentMission() const {
    if (!currentMission || currentMission->targetScore == 1) return -1;
    // With a target of 20, progress 5 gives 15 and progress 25 gives 0, not -5.
    return std::clamp(currentMission->targetScore - currentMetadata, 0, 1000);
}

void MissionManager::CompleteMission() {
    // Counts a mission once: completedMission stays set until UpdateUI clears it.
    if (completedMission || !currentMission) return;
    Log::Info("Completed mission: " + currentMission->id);
    currentMetadata = 0;
    // Level 1, sublevel 3 becomes 4 here and wraps to level 2, sublevel 1.
    if (++currentSublevel == 4) {
        currentSublevel = 1;
        ++currentLevel;
    }
    completedMission = true;
    completedMissionEvent.Raise(*currentMission, currentSublevel == 1);
}

void MissionManager::UpdateUI() {
    currentMission.reset();
    completedMission = false;
    // The visible numbers change only here, so CurrentLevel and CurrentSublevel keep the old
    // values between a completion and this refresh.
    currentVisibleLevel = currentLevel;
    currentVisibleSublevel = currentSublevel;
}

const Mission* MissionManager::MissionForID(const std::string& id) const {
    for (const Mission& m : missions)
        if (m.id == id) return &m;
    Log::Info("Didn't find mission with id: " + id);
    return nullptr;
}

std::string MissionManager::ModeStrForScope(int scope) {
    static constexpr std::array<const char*, 4> kModes{"Practice", "Arcade", "Hotspots", "Shootout"};
    return scope >= 0 && scope < static_cast<int>(kModes.size()) ? kModes[scope] : "";
}

}  // namespace cs
