#pragma once
// The mission bookkeeping: missions in levels of three sublevels, loaded from the mission database,
// one current mission with its progress and the notice of its completion. No mission is ever made
// current in this game, so the progress stays empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/Mission.h"
#include "platform/core/Event.h"

namespace cs {

class MissionManager : public SingletonScript<MissionManager> {
    CS_COMPONENT(MissionManager, SingletonScript<MissionManager>)
public:
    static void Describe(Fields<MissionManager>& f);

    /// A mission was completed; the flag tells whether it finished a level.
    static inline Event<const Mission&, bool> completedMissionEvent;

    int levelCount = 2;
    std::vector<Mission> missions;
    bool debugDisableMissions = false;
    int debugForceMissionNum = -1;
    int currentLevel = 0;
    int currentVisibleLevel = 0;
    int currentSublevel = 0;
    int currentVisibleSublevel = 0;
    /// Progress toward the current mission's target.
    int currentMetadata = 0;
    bool completedMission = false;
    std::optional<Mission> currentMission;
    bool isChallengeGame = false;

    void Awake() override { UpdateUI(); }
    /// Enabling and disabling do nothing (no scene-loaded refresh: resolved on access).
    void OnEnable() override {}
    void OnDisable() override {}

    /// Replaces the missions with the database's records.
    void SetDatabase(std::string_view data);
    /// No mission is ever current.
    const Mission* GetCurrentMission() const { return nullptr; }
    const Mission* CurrentMission() const { return currentMission ? &*currentMission : nullptr; }
    bool CompletedMission() const { return completedMission; }
    int CurrentLevel() const { return currentVisibleLevel; }
    int CurrentSublevel() const { return currentVisibleSublevel; }
    /// A Hotspots game (not the online one).
    static bool IsChallengeGame();

    /// Progress on the current mission when the event is its target, in a Hotspots game.
    void LogEvent(MissionEvent ach, const std::string& meta, int score);
    /// Progress on the current mission, whatever the event.
    void UpdateMission(MissionEvent ach, const std::string& meta, int score);
    /// What is left to the target (0 to 1000), or -1 without a mission or for a yes/no target of 1.
    int GetPointsLeftForCurrentMission() const;
    void CompleteMission();
    /// Clears the current mission and shows the reached level.
    void UpdateUI();
    /// The first mission with the id, or null (logged).
    const Mission* MissionForID(const std::string& id) const;
    /// "Practice", "Arcade", "Hotspots" or "Shootout" for scopes 0 to 3; empty otherwise.
    static std::string ModeStrForScope(int scope);
    /// Progress is not saved.
    void Save() {}
};

}  // namespace cs
