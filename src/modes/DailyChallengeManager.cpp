/*
 * Parses challenge records into a list and tracks progress towards one current challenge. NewGame
 * zeroes the progress and sets up the game clock, LogEvent adds to the progress, and reaching the
 * target goes through CompleteChallenge, which raises the completion event. NewGame leaves the
 * completion flag as it is; UpdateUI clears it together with the current challenge.
 */
#include "modes/DailyChallengeManager.h"

#include <algorithm>

#include "modes/Databasex.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(DailyChallengeManager)

void DailyChallengeManager::Describe(Fields<DailyChallengeManager>& f) {
    f.Add("debugForceChallengeNum", &DailyChallengeManager::debugForceChallengeNum);
}

void DailyChallengeManager::OnEnable() {
    score_ = Subscription(CourtManager::scoreEvent,
                          [this](Player* p, Ball* b, int points, ShotType t) { scoreEvent(p, b, points, t); });
}

void DailyChallengeManager::OnDisable() { score_.Reset(); }

void DailyChallengeManager::SetDatabase(std::string_view data) {
    std::vector<Challenge> loaded;
    for (const Databasex::Record& r : Databasex::Records(data)) {
        const std::optional<int> target = Databasex::IntegerField(r, 4);
        // The limit is parsed only once the target has proved to be a number, so a record with
        // both fields bad logs one line, not two.
        const std::optional<int> limit = target ? Databasex::IntegerField(r, 5) : std::nullopt;
        if (!target || !limit) continue;
        Challenge c;
        c.id = r.fields[0];
        c.description = r.fields[1];
        c.targetEventMetadata = r.fields[3];
        c.targetScore = *target;
        c.timeLimit = *limit;
        loaded.push_back(std::move(c));
    }
    // The list is built aside and swapped in whole. Pointers handed out earlier by ChallengeForID
    // point into the old list and must not be used after this.
    challenges = std::move(loaded);
    Log::Info("Loading " + std::to_string(challenges.size()) + " Daily Challenges");
}

void DailyChallengeManager::NewGame() {
    currentMetadata = 0;
    if (!currentChallenge) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court) return;
    if (currentChallenge->timeLimit > 0) {
        court->SetGameClockActive(true);
        court->SetGameClock(static_cast<float>(currentChallenge->timeLimit));
    } else {
        court->SetGameClockActive(false);
    }
}

void DailyChallengeManager::LogEvent(ChallengeEvent ach, const std::string&, int score) {
    if (!currentChallenge || completedChallenge || !GameState::ChallengeGame()) return;
    if (ach != currentChallenge->targetEvent) return;
    // With a target of 10 and progress at 8, a score of 3 makes 11, which passes the target and
    // completes the challenge.
    currentMetadata += score;
    if (currentMetadata >= currentChallenge->targetScore) CompleteChallenge();
}

void DailyChallengeManager::CompleteChallenge() {
    if (completedChallenge || !currentChallenge) return;
    Log::Info("Completed Challenge: " + currentChallenge->id);
    // Set before the event is raised, so a listener that calls back into LogEvent or
    // CompleteChallenge returns early instead of completing twice.
    completedChallenge = true;
    completedChallengeEvent.Raise(*currentChallenge);
}

int DailyChallengeManager::GetPointsLeftForCurrentChallenge() const {
    if (!currentChallenge || currentChallenge->targetScore == 1) return -1;
    // Progress may overshoot: a target of 20 with 23 scored gives -3, clamped to 0, which keeps -1
    // free for its special meaning.
    return std::clamp(currentChallenge->targetScore - currentMetadata, 0, 1000);
}

void DailyChallengeManager::UpdateUI() {
    currentChallenge.reset();
    completedChallenge = false;
}

const Challenge* DailyChallengeManager::ChallengeForID(const std::string& id) const {
    for (const Challenge& c : challenges)
        if (c.id == id) return &c;
    Log::Info("Didn't find Challenge with id: " + id);
    return nullptr;
}

}  // namespace cs
