/*
 * Runs a turn-based shooting game as a chain of routines. NewGame waits for play and starts the
 * first turn, StartTurnHelper sets up the shooter and the first rack, TurnHelper goes through the
 * drawn spots, and EndTurnHelper swaps the players and begins the next turn. The shooter follows
 * from roundNumber, so steps that depend on the new shooter come after its increment. Online, both
 * devices run this chain: the shooter's device announces its turn, and the other one, on hearing
 * the end, draws the next spots or ends the game.
 */
#include "modes/AroundTheWorldGameManager.h"

#include <algorithm>

#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootingModeCalls.h"
#include "modes/TurnWalk.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(AroundTheWorldGameManager)

namespace {
constexpr int kSpotCount = 5;
constexpr int kSpotsPerTurn = 3;
constexpr int kTurns = 4;

// Null when there are fewer players than the index asks for, so the loops over two players also
// work with one.
Player* AroundTheWorldPlayerAt(size_t index) {
    const std::vector<Ref<Player>>& players = GameState::i()->Players;
    return index < players.size() ? players[index].get() : nullptr;
}
}  // namespace

void AroundTheWorldGameManager::Describe(Fields<AroundTheWorldGameManager>& f) {
    f.Add("newRoundCrumb", &AroundTheWorldGameManager::newRoundCrumb)
        .Add("ballsPerRack", &AroundTheWorldGameManager::ballsPerRack)
        .Add("hotspotPrefabs", &AroundTheWorldGameManager::hotspotPrefabs);
}

void AroundTheWorldGameManager::Start() { CollectSpots(); }

void AroundTheWorldGameManager::CollectSpots() {
    Court* court = Court::current();
    Transform* spots = court ? court->Location("Around The World Hotspots") : nullptr;
    if (!spots) return;
    std::vector<Transform*> children = spots->children();
    // The position in this order becomes the spot number, which also picks the rack in RackAt and
    // travels in START_TURN, so both devices need the same order. Names compare as text: "10"
    // would come before "2".
    std::sort(children.begin(), children.end(),
              [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    // Positions are appended, so a second run over a filled list would double it; NewGame
    // therefore calls this only while the list is empty.
    for (Transform* t : children) hotspotsList.push_back(t->position());
}

void AroundTheWorldGameManager::OnEnable() {
    SingletonScript<AroundTheWorldGameManager>::OnEnable();
    flow::ListenToStunsAndClock(this, listening_);
    // The handlers capture this, so their subscriptions are kept in listening_ for OnDisable to
    // drop.
    listening_.emplace_back(Player::dunkPowerFullEvent, [this](Player* p) { dunkPowerFullEvent(p); });
    listening_.emplace_back(TitleManager::titleLaunchedEvent, [this] { titleLaunchedEvent(); });
}

void AroundTheWorldGameManager::OnDisable() {
    listening_.clear();
    SingletonScript<AroundTheWorldGameManager>::OnDisable();
}

// ---- Game and turns ----

void AroundTheWorldGameManager::NewGame(GameType type) {
    // A rematch can come in the middle of a turn: nothing of the last game keeps running.
    Reset();
    roundActive = false;
    // The court's dressing loads after this manager first ran: its spots are read once it is there.
    if (hotspotsList.empty()) CollectSpots();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ResetGameClock();
    // Started after the Reset above, which stops every routine and would otherwise stop this one
    // too.
    if (GameState::AroundTheWorldGame()) StartRoutine("NewGameHelper", NewGameHelper());
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get()) p->SetDunkPower(0.0f);
    if (type != GameType::AroundTheWorldMP) return;
    Player* a = AroundTheWorldPlayerAt(0);
    Player* b = AroundTheWorldPlayerAt(1);
    if (a && b && a->characterController && b->characterController)
        Physics::IgnoreCollision(a->characterController.get(), b->characterController.get(), true);
}

Routine AroundTheWorldGameManager::NewGameHelper() {
    co_await WaitUntil(flow::CourtGameOn);
    roundNumber = 0;
    roundActive = false;
    // A device that does not start the rounds stays at roundNumber 0 until a START_TURN message
    // brings it into turn 1.
    if (flow::StartsTheRounds()) StartTurn(RandomRackSpots());
}

void AroundTheWorldGameManager::StartTurn(const std::vector<int>& rackSpots) {
    StartRoutine("StartTurnHelper", StartTurnHelper(rackSpots));
}

void AroundTheWorldGameManager::EndTurn() { StartRoutine("EndTurnHelper", EndTurnHelper()); }

std::vector<int> AroundTheWorldGameManager::RandomRackSpots() const {
    std::vector<int> spots;
    // Repeated spots are thrown away and drawn again: 2, 2, 4, 0 gives 2, 4, 0. The cap on draws
    // makes the loop end even if the random source kept repeating itself.
    for (int draws = 0; draws < 1000 && spots.size() < kSpotsPerTurn; ++draws) {
        const int spot = Random::Range(0, kSpotCount);
        if (std::find(spots.begin(), spots.end(), spot) == spots.end()) spots.push_back(spot);
    }
    return spots;
}

Routine AroundTheWorldGameManager::StartTurnHelper(std::vector<int> rackSpots) {
    if (roundActive) {
        Log::Info("Round is already active");
        co_return;
    }
    // Counted before anything asks for CurrentActivePlayer: going from 1 to 2 moves the packet,
    // the camera and the controls to the client's player. A refused start returns above without
    // counting, or the turn order would shift.
    ++roundNumber;
    roundActive = true;
    spotNum = 0;
    randomSpots = std::move(rackSpots);
    Log::Info("starting turn: " + std::to_string(roundNumber));
    // Only the shooter's device sends, so a turn begun by the peer's message is not echoed back.
    if (flow::OnlineGame() && IsMainPlayer(CurrentActivePlayer())) MultiplayerManager::SendPacket(StartTurnPacket{randomSpots});
    if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->FollowingPlayer = CurrentActivePlayer();
    // The players may still be walking from SwapPlayers. The clock is reset after they arrive, so
    // the walk costs the shooter no time.
    co_await WaitWhile([] { return turnwalk::Walking(); });
    ClearCourt();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ResetGameClock();
    // An empty list becomes spot -1, for which RackAt gives null. Only the first rack is filled
    // here; TurnHelper fills the later ones as the shooter reaches them.
    if (BallRack* rack = RackAt(randomSpots.empty() ? -1 : randomSpots.front())) {
        rack->gameObject()->SetActive(true);
        rack->Fill(ballsPerRack);
    }
    UpdateControls();
    if (roundNumber != 1) newRoundCrumb.Play();
    co_await WaitForSeconds(1.0f);
    // A loop left under this name would move the racks on alongside the new one.
    StopRoutine("TurnHelper");
    StartRoutine("TurnHelper", TurnHelper());
}

Routine AroundTheWorldGameManager::TurnHelper() {
    const Ref<Player> shooter = CurrentActivePlayer();
    // A copy, because the next StartTurnHelper replaces randomSpots while this routine may be
    // suspended.
    const std::vector<int> spots = randomSpots;
    for (size_t i = 0; i < spots.size(); ++i) {
        Ref<BallRack> rack = RackAt(spots[i]);
        // The rack can be empty while its last ball is still in the shooter's hands, so both are
        // checked. A missing rack counts as empty, which lets the turn move on instead of waiting
        // forever.
        auto busy = [rack, shooter] {
            return (rack && rack->VisibleBalls() > 0) || (shooter && shooter->HoldsBall());
        };
        while (busy()) {
            // Tested at every poll, so a hotspot that RemoveHotspot took off the list is replaced
            // at the same spot while balls remain.
            if (hotspots.empty()) SpawnHotspot(spots[i]);
            co_await WaitForSeconds(0.2f);
        }
        // The last spot has no successor: with three spots the loop leaves at i = 2, before
        // spots[i + 1] would read past the end.
        if (i + 1 == spots.size()) break;
        co_await WaitForSeconds(0.5f);
        ClearHotspots();
        spotNum = static_cast<int>(i) + 1;
        if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->HideAll();
        if (BallRack* next = RackAt(spots[i + 1])) {
            next->gameObject()->SetActive(true);
            next->Fill(ballsPerRack);
        }
    }
    ClearHotspots();
    co_await WaitForSeconds(0.4f);
    // The other device runs this loop too but leaves the ending to the END_TURN message, so one
    // device decides when the turn is over.
    if (IsMainPlayer(shooter.get())) EndTurn();
}

Routine AroundTheWorldGameManager::EndTurnHelper() {
    // A second end for the same turn stops here, so the players swap and the packet goes out once.
    if (!roundActive) co_return;
    Log::Info("end turn");
    roundActive = false;
    // A turn can end before its start sequence is through: that sequence must not start the loop later.
    StopRoutine("StartTurnHelper");
    // TurnHelper may be what called EndTurn; this sequence runs as a routine of its own and
    // carries on after stopping it.
    StopRoutine("TurnHelper");
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Hide();
    for (size_t i = 0; i < 2; ++i)
        if (Player* p = AroundTheWorldPlayerAt(i)) p->SetDunkPower(0.0f);
    if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->HideAll();
    if (Controller* controller = OptionalSingleton<Controller>(); controller && controller->Visible())
        controller->Hide(false);
    const bool online = flow::OnlineGame();
    const bool mainShot = IsMainPlayer(CurrentActivePlayer());
    if (online && mainShot) MultiplayerManager::SendPacket(EndTurnPacket{});
    // Turns 1 to 3 are followed by a walk; after turn 4 nobody changes places.
    if (roundNumber >= 1 && roundNumber < kTurns) {
        Log::Info("swapping players ==");
        SwapPlayers();
        // roundNumber still names the finished turn, so OtherPlayer is the next shooter: after
        // turn 1, the client's player.
        if (GameCamera* cam = OptionalSingleton<GameCamera>()) cam->FollowingPlayer = OtherPlayer();
    }
    // The device that just shot waits for the peer. After turn 1 the server returns here, while
    // the client, on END_TURN, goes on below, starts turn 2 and sends its spots. After turn 4 it
    // is the server that goes on, and it ends the game.
    if (online && mainShot) co_return;
    if (online && roundNumber >= kTurns) {
        if (GameManager* gm = GameManager::Current())
            gm->EndGame(EndGameType::FinishedAroundTheWorld, GameState::i()->MainPlayer().get());
        MultiplayerManager::SendPacket(GameEndPacket{static_cast<int>(EndGameType::FinishedAroundTheWorld)});
        co_return;
    }
    StartTurn(RandomRackSpots());
}

// ---- Players and controls ----

bool AroundTheWorldGameManager::IsMainPlayer(const Player* player) const {
    return player && player == GameState::i()->MainPlayer().get();
}

// OtherPlayer repeats this turn test with the opposite flag; the two must change together or both
// could name the same player.
Player* AroundTheWorldGameManager::CurrentActivePlayer() const { return turnwalk::TurnPlayer(roundNumber <= 1 || roundNumber == 3, true); }

Player* AroundTheWorldGameManager::OtherPlayer() const { return turnwalk::TurnPlayer(roundNumber <= 1 || roundNumber == 3, false); }

void AroundTheWorldGameManager::UpdateControls() {
    Controller* controller = OptionalSingleton<Controller>();
    if (!controller) return;
    if (IsMainPlayer(CurrentActivePlayer()))
        controller->Show(false);
    else if (controller->Visible())
        controller->Hide(false);
}

void AroundTheWorldGameManager::SwapPlayers() {
    Court* court = Court::current();
    Transform* world = court ? court->Location("Around The World") : nullptr;
    Transform* first = world ? world->Find("1") : nullptr;
    // Called while roundNumber still belongs to the finished turn, so this says whether the main
    // player is the one leaving. Without the court's point "1" the walk gets the origin.
    turnwalk::Start(IsMainPlayer(CurrentActivePlayer()), first ? first->position() : Vector3::zero(),
                    [this](Player* p) { playerAtPointCallback2(p); });
}

void AroundTheWorldGameManager::playerAtPointCallback2(Player* player) { turnwalk::ArriveFacingRightBasket(player); }

// ---- Hotspots and racks ----

BallRack* AroundTheWorldGameManager::RackAt(int spot) const {
    BallRacks* racks = OptionalSingleton<BallRacks>();
    if (!racks || spot < 0 || spot >= static_cast<int>(racks->aroundTheWorldRacks.size())) return nullptr;
    return racks->aroundTheWorldRacks[static_cast<size_t>(spot)].get();
}

void AroundTheWorldGameManager::SpawnHotspot(int i) {
    Hotspot* tmpl = hotspotPrefabs.empty() ? nullptr : hotspotPrefabs.front().get();
    if (!tmpl || i < 0 || i >= static_cast<int>(hotspotsList.size())) return;
    const Vector3& pos = hotspotsList[static_cast<size_t>(i)];
    // Takes x and z from the spot but the height from the template: spot (2, 0, 5) with a template
    // at height 0.1 gives (2, 0.1, 5).
    const Vector3 at{pos.x, tmpl->transform()->position().y, pos.z};
    if (Hotspot* spot = Instantiate(tmpl, at, Quaternion::identity())) {
        spot->hotspotNum = 0;
        spot->Show(false);
        hotspots.push_back(spot);
    }
}

void AroundTheWorldGameManager::ClearHotspots() {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get()) Destroy(h->gameObject());
    // The empty list is what tells TurnHelper to place a new hotspot.
    hotspots.clear();
}

void AroundTheWorldGameManager::ClearCourt() {
    ClearHotspots();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ClearSpotsUsed();
}

void AroundTheWorldGameManager::FillRack(int rackNum) {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get()) Destroy(h->gameObject());
    if (BallRack* rack = RackAt(rackNum)) rack->Fill(ballsPerRack);
}

void AroundTheWorldGameManager::Reset() {
    // Stopped before the court is cleared, so a running TurnHelper cannot put a hotspot back.
    StopAllRoutines();
    roundActive = false;
    ClearCourt();
}

void AroundTheWorldGameManager::EndGame() { Reset(); }

Hotspot* AroundTheWorldGameManager::HotspotForID(int id) const {
    // SpawnHotspot numbers its hotspots 0, so the id is not the spot number.
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && h->hotspotNum == id) return h;
    Log::Info("Didn't find hotspot with id: " + std::to_string(id));
    return nullptr;
}

void AroundTheWorldGameManager::RemoveHotspot(Hotspot* spot) {
    if (!GameState::AroundTheWorldGame()) return;
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
}

// ---- The peer's messages ----

bool AroundTheWorldGameManager::ValidSpots(const std::vector<int>& spots) const {
    BallRacks* racks = OptionalSingleton<BallRacks>();
    const size_t rackCount = racks ? racks->aroundTheWorldRacks.size() : 0;
    // One to five spots are accepted, not just the three that RandomRackSpots draws. Without
    // BallRacks the rack count is 0 and every list fails below.
    if (spots.empty() || spots.size() > static_cast<size_t>(kSpotCount)) return false;
    for (size_t i = 0; i < spots.size(); ++i) {
        const int s = spots[i];
        // The mode plays spots 0 to 4 (a court may carry more for other modes).
        if (s < 0 || s >= kSpotCount || static_cast<size_t>(s) >= hotspotsList.size() ||
            static_cast<size_t>(s) >= rackCount)
            return false;
        // Looks for s among the entries before it: 2, 4, 2 fails at the third.
        if (std::find(spots.begin(), spots.begin() + static_cast<std::ptrdiff_t>(i), s) != spots.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    }
    return true;
}

void AroundTheWorldGameManager::StartTurn(const StartTurnPacket& message) {
    // Checked before the list reaches StartTurnHelper, since its numbers serve as indices for
    // racks and hotspots. A late message after the game has ended is dropped too.
    if (!GameState::AroundTheWorldGame() || GameState::i()->CurrentState == GameState::State::EndGame ||
        !ValidSpots(message.rackSpots)) {
        static constexpr LogThrottle kDropped{10};
        kDropped.Warning("Dropped a START_TURN message that does not fit the game");
        return;
    }
    StartTurn(message.rackSpots);
}

void AroundTheWorldGameManager::EndTurn(const EndTurnPacket&) {
    if (!GameState::AroundTheWorldGame()) {
        Log::Warning("Dropped an END_TURN message outside an Around the World game");
        return;
    }
    // If no turn is running, EndTurnHelper returns at once, so a repeated message changes nothing.
    EndTurn();
}

// ---- Notifications ----

void AroundTheWorldGameManager::stunEvent(Player* player, Ball* ball) {
    (void)player;
    if (ball && GameState::AroundTheWorldGame()) ball->Die(0.8f);
}

void AroundTheWorldGameManager::gameClockExpiredEvent() {
    if (!GameState::AroundTheWorldGame()) return;
    if (GameManager* gm = GameManager::Current()) gm->EndGame(EndGameType::GameClockExpired, OtherPlayer());
}

void AroundTheWorldGameManager::dunkPowerFullEvent(Player* player) {
    // A full meter opens the runway for the current shooter alone.
    if (!GameState::AroundTheWorldGame() || !player || player != CurrentActivePlayer()) return;
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Show();
}

void AroundTheWorldGameManager::titleLaunchedEvent() { StopRoutine("TurnHelper"); }

}  // namespace cs
