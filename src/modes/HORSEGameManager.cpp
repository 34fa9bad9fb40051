/*
 * Runs a turn-based shooting game in rounds, on one device or in step with a peer. Court events
 * about the main player's shots lead to MissedShot, which ends the round online and the whole game
 * on one device. EndRound closes a round through a routine that starts the next one, hands over to
 * the peer or finishes the game. The peer's packets enter through the StartRound and EndRound
 * overloads and then take the same path as local calls. The roundActive flag ties this together: a
 * round starts only when it is false and ends only when it is true.
 */
#include "modes/HORSEGameManager.h"

#include <algorithm>

#include "foundation/LocalHighScoreManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootingModeCalls.h"
#include "modes/Tutorial.h"
#include "modes/TurnWalk.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/prefs/PlayerPrefs.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"

namespace cs {

CS_REGISTER_COMPONENT(HORSEGameManager)

namespace {
constexpr const char* kTutorialKey = "FinishedTutorialHorse";

const char* const kHorseGuidance[] = {
    "In Hotspots, score by shooting ON or OVER a hotspot.",
    "Score each before time or balls run out!",
    "Avoid cones, they will make you lose a ball!",
};

const char* TrueFalse(bool v) { return v ? "True" : "False"; }
}  // namespace

void HORSEGameManager::Describe(Fields<HORSEGameManager>& f) {
    f.Add("hotspotPrefab", &HORSEGameManager::hotspotPrefab)
        .Add("newRoundCrumb", &HORSEGameManager::newRoundCrumb)
        .Add("gameTypeMP", &HORSEGameManager::gameTypeMP)
        .Add("gameTime", &HORSEGameManager::gameTime);
}

void HORSEGameManager::Awake() {
    SingletonScript<HORSEGameManager>::Awake();
    // Only a stored 1 counts as seen; a missing key reads as 0, so the guidance is still due.
    finishedTutorial = PlayerPrefs::GetInt(kTutorialKey, 0) == 1;
}

void HORSEGameManager::OnEnable() {
    SingletonScript<HORSEGameManager>::OnEnable();
    ListenToCourt(this);
}

void HORSEGameManager::OnDisable() {
    listening_.clear();
    SingletonScript<HORSEGameManager>::OnDisable();
}

// ---- Game and rounds ----

void HORSEGameManager::NewGame(GameType) {
    // A rematch can come in the middle of a round: nothing of the last game keeps running.
    Reset();
    // The mode is read from GameState and not from the argument, so GameState must already hold
    // the new type. Reset has to come first, since afterwards it would stop any routine started
    // here.
    StartNewGame(GameState::HorseGame(), *this, [this] { StartRound(); });
}

void HORSEGameManager::StartRound() {
    // Keeps a repeated start from raising roundNumber twice, which would put the two devices'
    // counts out of step.
    if (roundActive) {
        Log::Info("Got a new round event while round is active");
        return;
    }
    roundActive = true;
    ++roundNumber;
    Player* shooter = CurrentActivePlayer();
    Log::Info("start round: " + std::to_string(roundNumber) + " " + TrueFalse(IsMainPlayer(shooter)));
    // The peer counts the rounds too: the shooter's device tells it one has begun.
    if (flow::OnlineGame() && IsMainPlayer(shooter)) MultiplayerManager::SendPacket(StartRoundPacket{});
    ResetCourtClock();
    if (BallRacks* racks = OptionalSingleton<BallRacks>())
        if (BallRack* rack = racks->hotspotRack.get()) {
            // The racks of a HORSE game are not put out with the game: the round puts its own out.
            rack->gameObject()->SetActive(true);
            rack->Fill(BallsPerRound());
        }
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->FollowingPlayer = shooter;
    if (roundNumber != 1) newRoundCrumb.Play();
}

void HORSEGameManager::EndRound() { StartRoutine("EndRoundHelper", EndRoundHelper()); }

// Online, say the local player misses in round 1: this device closes the round and sends
// END_ROUND. The peer runs the same routine with mainShot false, starts round 2 and, if its own
// player now shoots, sends START_ROUND back. That packet starts round 2 here, and no reply follows
// because the shooter is not this device's main player.
Routine HORSEGameManager::EndRoundHelper() {
    if (!roundActive) co_return;
    // Must be cleared before StartRound below, which refuses to run while a round is active. It
    // also makes a second EndRound for the same round do nothing.
    roundActive = false;
    const bool mainShot = IsMainPlayer(CurrentActivePlayer());
    Log::Info(std::string("end round ") + TrueFalse(mainShot));
    ClearCourt();
    // On one device the next round follows at once, with no last-round check.
    if (!flow::OnlineGame()) {
        StartRound();
        co_return;
    }
    // The shooter's device hands the next round over to the other one.
    if (mainShot) {
        MultiplayerManager::SendPacket(EndRoundPacket{});
        co_return;
    }
    // The last-round check is made on the device that did not shoot, before it would open another
    // round.
    if (FinishAfterLastRound()) co_return;
    StartRound();
}

void HORSEGameManager::EndGame() {
    // The score is reported only while GameState still holds the HORSE type, so that type must not
    // change before this call. Without a court the reported score is 0.
    if (GameState::HorseGame()) {
        CourtManager* court = OptionalSingleton<CourtManager>();
        if (LocalHighScoreManager* table = OptionalSingleton<LocalHighScoreManager>())
            table->ReportScore(table->defaultName, court ? court->LeftScore() : 0, "", "HOTSPOTS_SCORE");
    }
    Reset();
}

void HORSEGameManager::Reset() {
    // Stops the guidance too if it is showing; it is then not marked as seen and can run again.
    StopAllRoutines();
    // Left true, this would make the next game's first StartRound be refused.
    roundActive = false;
    ClearCourt();
}

void HORSEGameManager::ClearCourt() {
    // Entries may already be destroyed, hence the check on each reference. The lists are emptied
    // directly and not through RemoveHotspot, which can end the round when the last spot goes.
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get()) Destroy(h->gameObject());
    for (const Ref<GameObject>& r : hotspotObstacles)
        if (GameObject* go = r.get()) Destroy(go);
    hotspots.clear();
    hotspotObstacles.clear();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ClearSpotsUsed();
}

void HORSEGameManager::RemoveHotspot(Hotspot* spot) {
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
    // Checked even when the spot was not in the list. Only the shooter's device ends the round, so
    // the peer learns of it by packet.
    if (hotspots.empty() && IsMainPlayer(CurrentActivePlayer())) EndRound();
}

// ---- The round table ----

int HORSEGameManager::BallsPerRound() const { return BallsPerRoundAlone(); }

int HORSEGameManager::ObstaclesPerRound() const { return ObstaclesPerRoundAlone(); }

int HORSEGameManager::HotspotsPerRound() const { return HotspotsPerRoundAlone(); }

// ---- Shots ----

void HORSEGameManager::MissedShot() {
    Player* shooter = CurrentActivePlayer();
    // The peer's misses are not judged here; they arrive as END_ROUND.
    if (!IsMainPlayer(shooter)) return;
    if (flow::OnlineGame()) {
        EndRound();
        return;
    }
    if (GameManager* gm = GameManager::Current()) gm->EndGame(EndGameType::OutOfBalls, shooter);
}

void HORSEGameManager::ShotMissed() {
    MissedShot();
    // Raised even if MissedShot returned early because another player holds the turn.
    challengeShotMissedEvent.Raise(0);
}

void HORSEGameManager::scoreEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    (void)points;
    if (!IsMainPlayer(player) || !GameState::HorseGame() || shotType != ShotType::Jump) return;
    ShootoutBall* record = ball ? ball->GetShootoutBall() : nullptr;
    // A jump shot that went in still counts as missed when its record shows 0 hotspots hit, or
    // when there is no record at all; with 1 hit the round goes on.
    if (!record || record->HotspotsHit() == 0) ShotMissed();
}

void HORSEGameManager::missEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    (void)ball;
    (void)points;
    (void)shotType;
    // Unlike scoreEvent, this does not look at the shot type: a missed dunk counts as much as a
    // missed jump shot.
    if (!IsMainPlayer(player) || !GameState::HorseGame()) return;
    ShotMissed();
}

void HORSEGameManager::stunEvent(Player* player, Ball* ball) {
    // A stun without a ball costs nothing.
    if (!IsMainPlayer(player) || !GameState::HorseGame() || !ball) return;
    ball->Die(0.8f);
    // Calls MissedShot and not ShotMissed, so challengeShotMissedEvent is not raised for a stun.
    MissedShot();
}

void HORSEGameManager::gameClockExpiredEvent() {
    // Other games end on their own clocks: this one answers only in a HORSE game.
    RoundClockExpired(GameState::HorseGame(), [this] { EndRound(); });
}

// ---- The peer's messages ----

void HORSEGameManager::StartRound(const StartRoundPacket&) {
    // The EndGame test stops a late packet from opening a round after the game is over.
    if (!GameState::HorseGame() || GameState::i()->CurrentState == GameState::State::EndGame) {
        static constexpr LogThrottle kDropped{10};
        kDropped.Warning("Dropped a START_ROUND message outside a HORSE game");
        return;
    }
    StartRound();
}

void HORSEGameManager::EndRound(const EndRoundPacket&) {
    if (!GameState::HorseGame()) {
        Log::Warning("Dropped an END_ROUND message outside a HORSE game");
        return;
    }
    // If no round is running, the routine returns at once, so a repeated packet has no effect.
    EndRound();
}

// ---- Guidance ----

RoutineHandle HORSEGameManager::RunTutorial() { return StartRoutine("TutorialHelper", TutorialHelper()); }

Routine HORSEGameManager::TutorialHelper() {
    if (finishedTutorial) co_return;
    Tutorial* dialog = Tutorial::Exists() ? Tutorial::i() : nullptr;
    if (!dialog) co_return;
    // Held as a Ref because the dialog can be destroyed during the waits; the wait then ends and
    // the next pass stops the guidance.
    Ref<Tutorial> tip = dialog;
    for (const char* text : kHorseGuidance) {
        if (!tip) co_return;
        tip->SetText(text);
        tip->Show();
        co_await WaitWhile([tip] { return tip && tip->Visible(); });
    }
    co_await WaitForSeconds(0.5f);
    // Reached only after all three texts, so guidance cut short earlier is shown again next time.
    PlayerPrefs::SetInt(kTutorialKey, 1);
    finishedTutorial = true;
}

}  // namespace cs
