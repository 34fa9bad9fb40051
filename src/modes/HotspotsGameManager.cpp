/*
 * Runs the Hotspots rounds as a chain of named routines. StartRound picks positions, fills the
 * rack and starts either a spawner with RoundHelper or, for a dunk round, DunkRoundHelper. Court
 * events lower ballsLeft and RemoveHotspot shortens the hotspots list; RoundHelper polls both and
 * ends the round or the game. EndRoundHelper clears the court and, offline, starts the next round.
 * The roundActive flag ties it together: StartRound refuses while it is set and EndRound does
 * nothing unless it is, so a path that replaces a round must clear it first.
 */
#include "modes/HotspotsGameManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootingModeCalls.h"
#include "modes/TurnWalk.h"
#include "modes/Tutorial.h"
#include "online/LeaderboardManager.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Random.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Coin.h"
#include "simulation/Court.h"
#include "simulation/Cone.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(HotspotsGameManager)

namespace {
// Key of both the local high score table and the online leaderboard.
constexpr const char* kBoard = "HOTSPOTS_SCORE";
constexpr float kDropHeight = 15.0f;
constexpr float kSpawnGap = 0.3f;

// The loop in TutorialHelperRoutine counts to a fixed 4 and treats index 3 as the last tip, so
// adding or removing a line here means changing that loop too.
const char* const kHotspotsGuidance[] = {
    "In Hotspots, score by shooting ON or OVER a hotspot.",
    "Score each before time or balls run out!",
    "Avoid cones, they will make you lose a ball!",
    "Dunks are worth a lot, just don't miss them!",
};

// Null when the court has no racks or no hotspot rack; callers check before use.
BallRack* HotspotRack() {
    BallRacks* racks = OptionalSingleton<BallRacks>();
    return racks ? racks->hotspotRack.get() : nullptr;
}

// The peer writes three cones and three hotspots a round; far more is no round of this game.
constexpr size_t kMaxPeerPositions = 16;
// How far inside the court's edge a peer's position is kept.
constexpr float kCourtPadding = 1.0f;

// NaN compares false with every bound, so a range check alone could let it through; hence the test
// on each component.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Checks a peer's list and copies it, moved inside the court, to out. A list of 16 passes, 17 is
// refused, and an empty one passes as empty. On a refusal out may hold the first few positions, so
// callers hand in a scratch vector and not a live list.
bool FitPositions(const std::vector<Vector3>& in, std::vector<Vector3>& out) {
    if (in.size() > kMaxPeerPositions) return false;
    out.clear();
    for (const Vector3& v : in) {
        if (!Finite(v)) return false;
        out.push_back(Court::ConstrainToCourt(v, kCourtPadding));
    }
    return true;
}
}  // namespace

void HotspotsGameManager::Describe(Fields<HotspotsGameManager>& f) {
    f.Add("hotspotPrefabs", &HotspotsGameManager::hotspotPrefabs)
        .Add("powerupHotspot", &HotspotsGameManager::powerupHotspot)
        .Add("coinPrefab", &HotspotsGameManager::coinPrefab)
        .Add("obstaclePrefabs", &HotspotsGameManager::obstaclePrefabs)
        .Add("newRoundCrumb", &HotspotsGameManager::newRoundCrumb)
        .Add("hotspotsMPGameTime", &HotspotsGameManager::hotspotsMPGameTime)
        .Add("hotspotsGameTime", &HotspotsGameManager::hotspotsGameTime);
}

void HotspotsGameManager::Awake() {
    SingletonScript<HotspotsGameManager>::Awake();
    // A missing entry reads as 0, so the guidance counts as unseen until TutorialHelperRoutine
    // stores a 1.
    finishedHotspotsTutorial = CloudPrefs::GetInt("FinishedHotspotsTutorial", 0) == 1;
}

void HotspotsGameManager::OnEnable() {
    SingletonScript<HotspotsGameManager>::OnEnable();
    ListenToCourt(this);
    // The handler captures this, so the subscription is kept in listening_ and given up in
    // OnDisable.
    listening_.emplace_back(Player::dunkPowerFullEvent, [this](Player* p) { dunkPowerFullEvent(p); });
}

void HotspotsGameManager::OnDisable() {
    listening_.clear();
    SingletonScript<HotspotsGameManager>::OnDisable();
}

// ---- Game and rounds ----

void HotspotsGameManager::NewGame(GameType) {
    // A retry or replay can come in the middle of a round: nothing of the last game keeps watching.
    Reset();
    // The first round starts from this callback. Reset has cleared roundActive by then, otherwise
    // StartRound would refuse it.
    StartNewGame(GameState::HotspotsGame(), *this, [this] { StartRound(false); });
}

void HotspotsGameManager::StartRound(bool dunking) {
    // One round at a time: a second start would raise the round number and refill the rack in the
    // middle of play.
    if (roundActive) {
        Log::Info("Got a new round event while round is active");
        return;
    }
    dunkRound = dunking;
    roundActive = true;
    // Raised before the positions are drawn, because DrawHard reads the new number. Dunk rounds
    // count as well: a meter filled in round 5 makes the dunk round number 6 and the next normal
    // round number 7.
    ++roundNumber;
    // A dunk round has no cones or hotspots, so it draws no positions and sends no start message.
    if (!dunking) {
        GenereateObstacles();
        GenerateHotspots();
        // The peer runs every round too: the shooter's device tells it one has begun.
        if (flow::OnlineGame() && IsMainPlayer(CurrentActivePlayer()))
            MultiplayerManager::SendPacket(StartRoundPacket{obstaclesList, hotspotsList});
    }
    ResetCourtClock();
    // The rack and the counter start from the same number, so the balls shown match the balls
    // counted.
    ballsLeft = dunking ? 1 : BallsPerRound();
    if (BallRack* rack = HotspotRack()) rack->Fill(ballsLeft);
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->FollowingPlayer = CurrentActivePlayer();
    if (GameState::i()->GameType == GameType::HotspotsMP) {
        // Online play opens with the header only and every round end hides the controls: each round
        // gives them to its shooter.
        UpdateControls();
        // A round that ended on the clock stopped it: every online round runs on its own clock.
        if (CourtManager* court = OptionalSingleton<CourtManager>(); court && court->GameOn())
            court->SetGameClockActive(true);
    }
    if (roundNumber != 1) newRoundCrumb.Play();
    if (dunking) {
        // The last dunk round's watch may still be in its one-second look: one watch per dunk round.
        StopRoutine("DunkRoundHelper");
        StartRoutine("DunkRoundHelper", DunkRoundHelper());
    } else {
        // Placing and watching are separate routines, so the watch keeps its own timing while
        // objects are still coming in.
        StartRoutine("SpawnObjectsHelper", SpawnObjectsHelper());
        StartRoutine("RoundHelper", RoundHelper());
    }
}

void HotspotsGameManager::EndRound() {
    // The ending runs as a routine of its own: it stops RoundHelper, which is often the caller,
    // and has to outlive it.
    if (roundActive) StartRoutine("EndRoundHelper", EndRoundHelper());
}

Routine HotspotsGameManager::EndRoundHelper() {
    // Cleared before anything can wait, so a clock expiry or a peer message arriving during the
    // change of players finds no round to end a second time.
    roundActive = false;
    StopRoutine("RoundHelper");
    StopSpawning();
    ClearCourt();
    const bool online = flow::OnlineGame();
    if (GameState::i()->GameType == GameType::HotspotsMP) {
        if (Controller* controller = OptionalSingleton<Controller>(); controller && controller->Visible())
            controller->Hide(false);
        // Only the device whose own player is shooting sends this, so a device that ends the round
        // because of the message does not send it back.
        if (online && IsMainPlayer(CurrentActivePlayer())) MultiplayerManager::SendPacket(EndRoundPacket{});
        SwapPlayers();
        if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->FollowingPlayer = OtherPlayer();
        // Holds the rest back until the players have walked to their places, so that no clock or
        // spawning starts during the walk.
        co_await WaitWhile([] { return turnwalk::Walking(); });
    }
    if (!online) {
        // Passing false also turns dunkRound off after a dunk round, which lets the loop in
        // DunkRoundHelper finish.
        StartRound(false);
        co_return;
    }
    // The device of the round's shooter is done; the other one carries on with its own round.
    if (IsMainPlayer(CurrentActivePlayer())) co_return;
    if (FinishAfterLastRound()) co_return;
    StartRound(false);
}

Routine HotspotsGameManager::RoundHelper() {
    // The hotspots list starts empty and fills one entry every 0.3 s. Checked at once, it would
    // look like a round already won; after 2 s three hotspots, placed at about 0, 0.3 and 0.6 s,
    // are all there.
    co_await WaitForSeconds(2.0f);
    for (;;) {
        // Tested before the ball count, so a last ball that clears the last hotspot wins the round
        // instead of ending the game.
        if (hotspots.empty()) {
            EndRound();
            co_return;
        }
        // Not a test for zero alone: several events and BallUsed lower the count, and it can drop
        // below zero between two polls.
        if (ballsLeft <= 0) {
            EndGameOutOfBalls();
            co_return;
        }
        co_await WaitForSeconds(0.1f);
    }
}

// Watches the rack and the shooter's hands instead of ballsLeft. This catches a dunk ball that is
// gone without a scored or missed dunk being reported.
Routine HotspotsGameManager::DunkRoundHelper() {
    co_await WaitForSeconds(1.0f);
    auto empty = [this] {
        BallRack* rack = HotspotRack();
        Player* shooter = CurrentActivePlayer();
        return (!rack || rack->VisibleBalls() == 0) && !(shooter && shooter->HoldsBall());
    };
    while (dunkRound) {
        if (empty()) {
            // A ball that has left the hands may still be in play. Only if a second look one
            // second later finds rack and hands empty too does the game end.
            co_await WaitForSeconds(1.0f);
            if (dunkRound && empty()) {
                EndGameOutOfBalls();
                co_return;
            }
        }
        co_await NextFrame();
    }
}

void HotspotsGameManager::EndGameOutOfBalls() {
    // Goes through GameManager, since running out ends the whole game and not just this mode's
    // part of it.
    if (GameManager* gm = GameManager::Current()) gm->EndGame(EndGameType::OutOfBalls, CurrentActivePlayer());
}

// Objects still dropping belong to the round that ended: they must not land in the next one.
void HotspotsGameManager::StopSpawning() {
    // SpawnObjectsHelper starts the other two as routines under their own names, so each of the
    // three is stopped by name.
    StopRoutine("SpawnObjectsHelper");
    StopRoutine("SpawnObstaclesHelper");
    StopRoutine("SpawnHotspotsHelper");
}

void HotspotsGameManager::EndGame(EndGameType endType) {
    // Quitting reports no score but still reaches the Reset below.
    if (endType != EndGameType::Quit && GameState::HotspotsGame()) {
        CourtManager* court = OptionalSingleton<CourtManager>();
        if (LocalHighScoreManager* table = OptionalSingleton<LocalHighScoreManager>())
            table->ReportScore(table->defaultName, court ? court->LeftScore() : 0, "", kBoard);
        // The online board takes single-player games only; the local table above takes both
        // Hotspots types.
        if (GameState::i()->GameType == GameType::Hotspots)
            if (LeaderboardManager* boards = OptionalSingleton<LeaderboardManager>())
                boards->ReportScore(court ? court->OurScore() : 0, 0, kBoard);
        if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Hide();
    }
    Reset();
}

void HotspotsGameManager::Reset() {
    // Also ends DunkRoundHelper, which EndRoundHelper leaves to finish by itself.
    StopAllRoutines();
    roundActive = false;
    dunkRound = false;
    ClearCourt();
}

void HotspotsGameManager::ClearCourt() {
    // A reference may be empty because its object is already gone, so each one is tested before
    // use.
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get()) Destroy(h->gameObject());
    hotspots.clear();
    for (const Ref<GameObject>& r : hotspotObstacles)
        if (GameObject* go = r.get())
            if (Cone* cone = go->GetComponent<Cone>()) cone->Die();
    hotspotObstacles.clear();
    // Frees the floor positions for the next draw, so this has to run before StartRound picks new
    // ones.
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ClearSpotsUsed();
}

// ---- Ball accounting ----

void HotspotsGameManager::scoreEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    (void)ball;
    (void)points;
    if (!IsMainPlayer(player) || !GameState::HotspotsGame()) return;
    --ballsLeft;
    // A made dunk wins the dunk round. Any other basket in it only lowers the count and leaves the
    // outcome to DunkRoundHelper.
    if (shotType == ShotType::Dunk && dunkRound) EndRound();
}

void HotspotsGameManager::missEvent(Player* player, Ball* ball, int points, ShotType shotType) {
    (void)ball;
    (void)points;
    if (!IsMainPlayer(player) || !GameState::HotspotsGame()) return;
    --ballsLeft;
    // A missed dunk ends the game at once, without the one-second look of DunkRoundHelper.
    if (shotType == ShotType::Dunk && dunkRound) EndGameOutOfBalls();
}

void HotspotsGameManager::stunEvent(Player* player, Ball* ball) {
    if (!IsMainPlayer(player) || !ball) return;
    --ballsLeft;
    if (GameState::HotspotsGame()) ball->Die(0.8f);
}

void HotspotsGameManager::gameClockExpiredEvent() {
    RoundClockExpired(GameState::HotspotsGame(), [this] { EndRound(); });
}

void HotspotsGameManager::dunkPowerFullEvent(Player* player) {
    (void)player;
    if (!GameState::HotspotsGame()) return;
    // Drops the running round without EndRound, so there is no change of players and no end
    // message. The flag must be down before StartRound(true), which would otherwise refuse and
    // leave a cleared court with no round.
    roundActive = false;
    StopRoutine("RoundHelper");
    StopSpawning();
    ClearCourt();
    StartRound(true);
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Show();
    // StartRound has already put one ball in the rack. This refills it only if none shows, because
    // DunkRoundHelper would take an empty rack for a lost ball.
    if (BallRack* rack = HotspotRack(); rack && rack->VisibleBalls() == 0) rack->Fill(1);
}

// ---- The round table and positions ----

int HotspotsGameManager::BallsPerRound() const {
    // Online rounds keep the same counts whatever the round number: 4 balls, 3 cones and 3
    // hotspots.
    if (GameState::i()->GameType == GameType::HotspotsMP) return 4;
    return BallsPerRoundAlone();
}

int HotspotsGameManager::ObstaclesPerRound() const {
    if (GameState::i()->GameType == GameType::HotspotsMP) return 3;
    return ObstaclesPerRoundAlone();
}

int HotspotsGameManager::HotspotsPerRound() const {
    if (GameState::i()->GameType == GameType::HotspotsMP) return 3;
    return HotspotsPerRoundAlone();
}

// Drawn anew for each position. Rounds 1 to 5 are never hard and rounds 6 to 10 are hard one time
// in five. From round 11 a one-in-four draw comes first and the one-in-five draw follows if it
// fails: 0.25 + 0.75 × 0.2 = 0.4.
bool HotspotsGameManager::DrawHard() const {
    if (roundNumber >= 11 && Random::Range(0, 4) == 0) return true;
    return roundNumber >= 6 && Random::Range(0, 5) == 0;
}

void HotspotsGameManager::GenereateObstacles() {
    obstaclesList.clear();
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court) return;
    for (int i = 0, n = ObstaclesPerRound(); i < n; ++i) obstaclesList.push_back(court->SpawnSpotPos(DrawHard()));
}

void HotspotsGameManager::GenerateHotspots() {
    hotspotsList.clear();
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court) return;
    const int n = HotspotsPerRound();
    // With exactly three hotspots, one round in three uses a linked pair plus a single spot. Both
    // spots of the pair share one hard draw.
    if (n == 3 && Random::Range(0, 3) == 0) {
        const std::array<Vector3, 2> pair = court->SpawnSpotChainPos(DrawHard());
        hotspotsList.push_back(pair[0]);
        hotspotsList.push_back(pair[1]);
        hotspotsList.push_back(court->SpawnSpotPos(DrawHard()));
        return;
    }
    for (int i = 0; i < n; ++i) hotspotsList.push_back(court->SpawnSpotPos(DrawHard()));
}

// ---- Placing the objects ----

Routine HotspotsGameManager::SpawnObjectsHelper() {
    // Not awaited, so cones and hotspots are placed side by side instead of one group after the
    // other.
    StartRoutine("SpawnObstaclesHelper", SpawnObstaclesHelper());
    co_await StartRoutine("SpawnHotspotsHelper", SpawnHotspotsHelper());
}

Routine HotspotsGameManager::SpawnObstaclesHelper() {
    // A copy, because the routine sleeps between drops and obstaclesList can be refilled
    // meanwhile, which would invalidate the loop's iterators.
    const std::vector<Vector3> positions = obstaclesList;
    for (const Vector3& pos : positions) {
        GameObject* tmpl = nullptr;
        if (!obstaclePrefabs.empty()) {
            // The upper bound is exclusive, which keeps the pick a valid index: three templates
            // give 0, 1 or 2.
            const int pick = roundNumber >= 11 ? Random::Range(0, static_cast<int>(obstaclePrefabs.size())) : 0;
            tmpl = obstaclePrefabs[static_cast<size_t>(pick)].get();
        }
        const Quaternion turn = Quaternion::Euler(0.0f, Random::Range(0.0f, 180.0f), 0.0f);
        if (tmpl)
            if (GameObject* cone = Instantiate(tmpl, {pos.x, kDropHeight, pos.z}, turn)) hotspotObstacles.push_back(cone);
        co_await WaitForSeconds(kSpawnGap);
    }
}

Routine HotspotsGameManager::SpawnHotspotsHelper() {
    const std::vector<Vector3> positions = hotspotsList;
    Hotspot* tmpl = hotspotPrefabs.empty() ? nullptr : hotspotPrefabs.front().get();
    for (size_t i = 0; i < positions.size(); ++i) {
        if (tmpl) {
            // Hotspots lie at their template's own height; only cones start at kDropHeight.
            const Vector3 at{positions[i].x, tmpl->transform()->position().y, positions[i].z};
            if (Hotspot* spot = Instantiate(tmpl, at, Quaternion::identity())) {
                spot->hotspotNum = static_cast<int>(i);
                spot->Show(false);
                hotspots.push_back(spot);
            }
        }
        co_await WaitForSeconds(kSpawnGap);
    }
}

Routine HotspotsGameManager::SpawnPowerupHelper() {
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (court && powerupHotspot && Random::Range(0, 100) < 25) {
        const Vector3 pos = court->SpawnSpotPos(DrawHard());
        Hotspot* tmpl = powerupHotspot.get();
        const Vector3 at{pos.x, tmpl->transform()->position().y, pos.z};
        if (Hotspot* spot = Instantiate(tmpl, at, Quaternion::identity())) {
            spot->Show(true);
            hotspotObstacles.push_back(spot->gameObject());
        }
    }
    co_await NextFrame();
}

// ---- Lookups ----

void HotspotsGameManager::RemoveHotspot(Hotspot* spot) {
    if (!GameState::HotspotsGame()) return;
    // A hotspot not on the list is ignored. Taking off the last one is what wins the round, at
    // RoundHelper's next poll.
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
}

// ---- Online rounds ----

void HotspotsGameManager::StartRound(const StartRoundPacket& message) {
    // Scratch lists: a message refused halfway leaves the current positions untouched.
    std::vector<Vector3> obstacles, spots;
    if (!GameState::HotspotsGame() || GameState::i()->CurrentState == GameState::State::EndGame ||
        !FitPositions(message.obstacles, obstacles) ||
        !FitPositions(message.hotspots, spots)) {
        static constexpr LogThrottle kDropped{10};
        kDropped.Warning("Dropped a START_ROUND message that does not fit the game");
        return;
    }
    // A running round keeps its own positions (the start below is refused with its line).
    if (!roundActive) {
        obstaclesList = std::move(obstacles);
        hotspotsList = std::move(spots);
    }
    StartRound(false);
}

void HotspotsGameManager::EndRound(const EndRoundPacket&) {
    if (!GameState::HotspotsGame()) {
        Log::Warning("Dropped an END_ROUND message outside a Hotspots game");
        return;
    }
    // A repeated message has no effect, since EndRound() does nothing without a running round.
    EndRound();
}

// ---- First-game guidance ----

RoutineHandle HotspotsGameManager::TutorialHelper() {
    return StartRoutine("TutorialHelper", TutorialHelperRoutine());
}

Routine HotspotsGameManager::TutorialHelperRoutine() {
    if (finishedHotspotsTutorial) co_return;
    // A court without the tip dialog plays without the guidance.
    Tutorial* dialog = Tutorial::Exists() ? Tutorial::i() : nullptr;
    if (!dialog) co_return;
    Ref<Tutorial> tip = dialog;
    for (int i = 0; i < 4; ++i) {
        // The dialog can disappear during a wait, so the reference is tested again before every
        // tip.
        if (!tip) co_return;
        const bool last = i == 3;
        tip->SetText(kHotspotsGuidance[i]);
        tip->ShowWithAutoHide(last);
        if (last)
            co_await WaitWhile([tip] { return tip && tip->Visible(); });
        else
            co_await WaitWhile([tip] { return tip && tip->WaitingOnAction(); });
    }
    co_await WaitForSeconds(0.5f);
    // Stored only after all four tips, so a player who leaves midway gets the guidance again.
    CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
    finishedHotspotsTutorial = true;
}

}  // namespace cs
