/*
 * Derives whose turn it is from the parity of roundNumber and builds the controls, the walk and
 * the clock handling on that answer. StartNewGame launches NewGameHelper, which clears the counts
 * once the court's game is on and hands over to the mode's firstRound. Between rounds SwapPlayers
 * sends both players walking, and turnwalk::Arrive frees each one on arrival.
 */
#include "modes/TurnRounds.h"

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/ShootingModeCalls.h"
#include "modes/TurnWalk.h"
#include "online/MultiplayerManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "simulation/CourtManager.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {
// An online game ends on the waiting device once this round has been played.
constexpr int kLastRoundBeforeEnd = 6;
}  // namespace

Hotspot* TurnRounds::HotspotForID(int id) const {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && h->hotspotNum == id) return h;
    Log::Info("Didn't find hotspot with id: " + std::to_string(id));
    return nullptr;
}

Player* TurnRounds::CurrentActivePlayer() const { return turnwalk::TurnPlayer(roundNumber % 2 != 0, true); }

Player* TurnRounds::OtherPlayer() const { return turnwalk::TurnPlayer(roundNumber % 2 != 0, false); }

void TurnRounds::UpdateControls() {
    Controller* controller = OptionalSingleton<Controller>();
    if (!controller) return;
    // With no player to name, IsMainPlayer is false and the controls are hidden.
    if (IsMainPlayer(CurrentActivePlayer()))
        controller->Show(false);
    else
        controller->Hide(false);
}

void TurnRounds::SwapPlayers() {
    // The walk takes the current shooter as the one who has just finished, so call this while
    // roundNumber still belongs to the finished round.
    turnwalk::Start(IsMainPlayer(CurrentActivePlayer()), turnwalk::CourtPoint("Title Character Transform"),
                    [this](Player* p) { playerAtPointCallback2(p); });
}

void TurnRounds::playerAtPointCallback2(Player* player) { turnwalk::Arrive(player); }

bool TurnRounds::IsMainPlayer(const Player* player) {
    return player && player == GameState::i()->MainPlayer().get();
}

void TurnRounds::ResetCourtClock() {
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ResetGameClock();
}

void TurnRounds::StartNewGame(bool modeGame, Component& mode, std::function<void()> firstRound) {
    ResetCourtClock();
    // The routine runs on the mode because this class is no component itself.
    if (modeGame) mode.StartRoutine("NewGameHelper", NewGameHelper(std::move(firstRound)));
}

// firstRound is taken by value so that it lives in the routine across the wait, after StartNewGame
// has returned.
Routine TurnRounds::NewGameHelper(std::function<void()> firstRound) {
    co_await WaitUntil(flow::CourtGameOn);
    roundNumber = 0;
    roundActive = false;
    if (flow::StartsTheRounds()) firstRound();
}

bool TurnRounds::FinishAfterLastRound() const {
    Log::Info("auto starting round");
    // Round 6 still gives false; 7 is the first number that ends the game.
    if (roundNumber <= kLastRoundBeforeEnd) return false;
    if (GameManager* gm = GameManager::Current())
        gm->EndGame(EndGameType::FinishedHotspots, GameState::i()->MainPlayer().get());
    MultiplayerManager::SendPacket(GameEndPacket{static_cast<int>(EndGameType::FinishedHotspots)});
    return true;
}

bool TurnRounds::EndsRoundOnClock() { return flow::OnlineGame(); }

void TurnRounds::EndGameOnClock() {
    if (GameManager* gm = GameManager::Current())
        gm->EndGame(EndGameType::GameClockExpired, GameState::i()->MainPlayer().get());
}

int TurnRounds::BallsPerRoundAlone() const {
    // The three tables change at different rounds: round 5 has 5 balls, 2 obstacles and 2
    // hotspots, round 6 has 5, 3 and 3, and from round 11 on it is 4, 4 and 3.
    if (roundNumber <= 4) return 6;
    if (roundNumber <= 9) return 5;
    return 4;
}

int TurnRounds::ObstaclesPerRoundAlone() const {
    if (roundNumber <= 5) return 2;
    if (roundNumber <= 10) return 3;
    return 4;
}

int TurnRounds::HotspotsPerRoundAlone() const {
    if (roundNumber <= 3) return 1;
    if (roundNumber <= 5) return 2;
    return 3;
}

}  // namespace cs
