#pragma once
// The daily-challenge bookkeeping: challenges loaded from the challenge database, one current
// challenge with its progress, its time limit on the game clock and the notice of its completion.
// No challenge is ever made current in this game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/Challenge.h"
#include "platform/core/Event.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Player;

class DailyChallengeManager : public SingletonScript<DailyChallengeManager> {
    CS_COMPONENT(DailyChallengeManager, SingletonScript<DailyChallengeManager>)
public:
    static void Describe(Fields<DailyChallengeManager>& f);

    static inline Event<const Challenge&> completedChallengeEvent;

    std::vector<Challenge> challenges;
    int debugForceChallengeNum = -1;
    bool completedChallenge = false;
    std::optional<Challenge> currentChallenge;
    bool hasGottenChallenge = false;
    int currentMetadata = 0;

    void Awake() override { UpdateUI(); }
    void OnEnable() override;
    void OnDisable() override;

    /// Replaces the challenges with the database's records.
    void SetDatabase(std::string_view data);
    /// No challenge is ever current.
    const Challenge* GetCurrentChallenge() const { return nullptr; }
    const Challenge* CurrentChallenge() const { return currentChallenge ? &*currentChallenge : nullptr; }
    bool CompletedChallenge() const { return completedChallenge; }

    /// Clears the progress and puts the challenge's time limit on the game clock.
    void NewGame();
    void EndGame() {}
    void Save() {}
    /// Progress on the current challenge in a challenge game; completes it at its target.
    void LogEvent(ChallengeEvent ach, const std::string& meta, int score);
    void CompleteChallenge();
    /// What is left to the target (0 to 1000), or -1 without a challenge or for a yes/no target of 1.
    int GetPointsLeftForCurrentChallenge() const;
    void UpdateUI();
    /// The first challenge with the id, or null (logged).
    const Challenge* ChallengeForID(const std::string& id) const;

    void scoreEvent(Player*, Ball*, int, ShotType) {}
    void missEvent(Player*, Ball*, int, ShotType) {}

private:
    Subscription score_;
};

}  // namespace cs
