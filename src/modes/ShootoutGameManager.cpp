/*
 * Runs the racks and hotspots of a Shootout on this device. NewGame prepares hotspots and starts a
 * routine that waits for the court's game to be on, clears the court and hands over to the rack
 * loop, which fills one rack at a time in this device's half until it is stopped. The loop and
 * RemoveHotspot share the hotspots list: an empty list during a turn makes the loop put up a new
 * hotspot. The opponent's rack is separate and changes only through ShowOpponentSpot, while court,
 * player and title events arrive through subscriptions held from enable to disable.
 */
#include "modes/ShootoutGameManager.h"

#include <algorithm>

#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TurnWalk.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(ShootoutGameManager)

namespace {
constexpr int kSpotsPerSide = 3;
/// Rack turns a Shootout's minute holds at most, with room to spare.
constexpr size_t kHotspotsAhead = 32;

// Gives null for a spot outside the rack list or when there are no racks, so callers can pass a
// number from the peer unchecked.
BallRack* RackAt(int spot) {
    BallRacks* racks = OptionalSingleton<BallRacks>();
    if (!racks || spot < 0 || spot >= static_cast<int>(racks->aroundTheWorldRacks.size())) return nullptr;
    return racks->aroundTheWorldRacks[static_cast<size_t>(spot)].get();
}
}  // namespace

void ShootoutGameManager::Describe(Fields<ShootoutGameManager>& f) {
    f.Add("ballsPerRack", &ShootoutGameManager::ballsPerRack)
        .Within(1, 10)
        .Add("hotspotPrefabs", &ShootoutGameManager::hotspotPrefabs);
}

void ShootoutGameManager::Start() {
    Court* court = Court::current();
    Transform* spots = court ? court->Location("Around The World Hotspots") : nullptr;
    if (!spots) return;
    std::vector<Transform*> children;
    for (int k = 0; k < spots->childCount(); ++k) children.push_back(spots->GetChild(k));
    // The order of the names decides the spot numbers, which must match the order of the racks.
    // Names are compared as text, so "10" would come before "2".
    std::sort(children.begin(), children.end(),
              [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    for (Transform* t : children) hotspotsList.push_back(t->position());
}

void ShootoutGameManager::OnEnable() {
    SingletonScript::OnEnable();
    // Dropping earlier subscriptions first keeps a second enable from handling each event twice.
    subscriptions_.clear();
    subscriptions_.emplace_back(CourtManager::gameClockExpiredEvent, [this] { ClockExpired(); });
    subscriptions_.emplace_back(Player::dunkPowerFullEvent, [this](Player* p) { DunkPowerFull(p); });
    // The rack loop has no end of its own, so going to the title has to stop it.
    subscriptions_.emplace_back(TitleManager::titleLaunchedEvent, [this] { StopRoutine("SpawnRacksHelper"); });
}

void ShootoutGameManager::OnDisable() {
    subscriptions_.clear();
    SingletonScript::OnDisable();
}

void ShootoutGameManager::playerAtPointCallback2(Player* player) { turnwalk::ArriveFacingRightBasket(player); }

// The server owns spots 0 to 2 and the other device 3 to 5. Without an online manager this device
// counts as the server.
int ShootoutGameManager::FirstOwnSpot() {
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    return !online || online->isServer ? 0 : kSpotsPerSide;
}

void ShootoutGameManager::NewGame(GameType type) {
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ResetGameClock();
    opponentSpot = -1;
    if (GameState::ShootoutGame()) {
        MakeHotspotsAhead();
        // A second new game while the first still waits for the court would otherwise leave two
        // waiting routines, each starting racks.
        StopRoutine("NewGameHelper");
        StartRoutine("NewGameHelper", NewGameHelper());
    }
    GameState* gs = GameState::i();
    for (const Ref<Player>& r : gs->Players)
        if (Player* p = r.get()) p->SetDunkPower(0.0f);
    if (type == GameType::ShootoutMP && gs->Players.size() >= 2) {
        Player* a = gs->Players[0].get();
        Player* b = gs->Players[1].get();
        // Both players move at the same time, so their bodies are set to pass through each other.
        if (a && b && a->characterController && b->characterController)
            Physics::IgnoreCollision(a->characterController.get(), b->characterController.get());
        PlaceInOwnHalves();
    }
}

// New players stand at the centre of the court, on the wall between the halves: each starts at its
// walk-in spot instead, the serving device's player in the right half and the other in the left.
void ShootoutGameManager::PlaceInOwnHalves() {
    Court* court = Court::current();
    Transform* spots = court ? court->Location("Shootout") : nullptr;
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    // Child 0 is the server's place and child 1 the client's; with fewer than two places nobody is
    // moved.
    if (!spots || spots->childCount() < 2 || !online) return;
    Player* server = online->serverPlayer.get();
    Player* client = online->clientPlayer.get();
    const std::pair<Player*, Transform*> places[] = {{server, spots->GetChild(0)}, {client, spots->GetChild(1)}};
    for (const auto& [player, at] : places)
        if (player && at) {
            player->transform()->SetPosition(at->position());
            player->FaceTargetBasket();
        }
}

Routine ShootoutGameManager::NewGameHelper() {
    co_await WaitUntil([] {
        CourtManager* court = OptionalSingleton<CourtManager>();
        return court && court->GameOn();
    });
    // The court is cleared before the rack loop starts, since afterwards it would take away the
    // hotspot of the first rack.
    ClearCourt();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ResetGameClock();
    // NewGame stops only the waiting routine, so a rack loop left from the previous game is ended
    // here before the new one begins.
    StopRoutine("SpawnRacksHelper");
    StartRoutine("SpawnRacksHelper", SpawnRacksHelper());
}

// Each pass is one rack's turn: pick a spot, fill the rack, tell the peer, wait until it is used
// up, then take rack and hotspot away. It ends by itself only when a rack or the main player is
// missing.
Routine ShootoutGameManager::SpawnRacksHelper() {
    const int first = FirstOwnSpot();
    for (;;) {
        // The upper bound is excluded: the client draws from Range(3, 6) and gets 3, 4 or 5. The
        // same spot can come up twice in a row.
        const int spot = Random::Range(first, first + kSpotsPerSide);
        BallRack* rack = RackAt(spot);
        Player* main = GameState::i()->MainPlayer().get();
        if (!rack || !main) {
            Log::Error("The Shootout needs six racks under the court's spots");
            co_return;
        }
        // These references are held across the waits below, where a plain pointer could outlive
        // its object; a destroyed rack or player reads as false and no longer keeps the turn open.
        Ref<BallRack> rackRef = rack;
        Ref<Player> mainRef = main;
        rack->gameObject()->SetActive(true);
        rack->Fill(ballsPerRack);
        rack->SetOwner(main);
        if (MultiplayerGameManager::IsMultiplayerGame()) MultiplayerManager::SendPacket(ShootingSpotPacket{spot});
        // An empty rack is not enough to end the turn, because the last ball may still be in the
        // player's hands.
        while ((rackRef && rackRef->VisibleBalls() > 0) || (mainRef && mainRef->HoldsBall())) {
            // This also replaces a hotspot that RemoveHotspot took off the list in mid-turn, at
            // the next check 0.2 s later at the latest.
            if (hotspots.empty()) SpawnHotspot(spot);
            co_await WaitForSeconds(0.2f);
        }
        // Rack and hotspot stay for a further 0.8 s once the last ball has left the hands, so the
        // hotspot is still there while that shot flies.
        co_await WaitForSeconds(0.8f);
        if (rackRef) rackRef->gameObject()->SetActive(false);
        ClearHotspots();
    }
}

void ShootoutGameManager::SpawnHotspot(int i) {
    Hotspot* prefab = hotspotPrefabs.empty() ? nullptr : hotspotPrefabs.front().get();
    if (!prefab || i < 0 || i >= static_cast<int>(hotspotsList.size())) return;
    const Vector3 at = hotspotsList[static_cast<size_t>(i)];
    // Only x and z come from the spot; the height is the prefab's own.
    const Vector3 position{at.x, prefab->transform()->position().y, at.z};
    Hotspot* spot = NewHotspot(prefab);
    if (!spot) return;
    spot->transform()->SetPositionAndRotation(position, Quaternion::identity());
    // One hotspot is live at a time, so it always has number 0, the id HotspotForID finds it by.
    spot->hotspotNum = 0;
    spot->Show(false);
    hotspots.push_back(spot);
}

// Tops the stock up to 32 rather than rebuilding it: if a game used 10, the next call makes 10
// more. References to destroyed clones are dropped first so that they don't count towards the 32.
void ShootoutGameManager::MakeHotspotsAhead() {
    Hotspot* prefab = hotspotPrefabs.empty() ? nullptr : hotspotPrefabs.front().get();
    if (!prefab) return;
    if (!hotspotsAheadHolder_) {
        GameObject* holder = GameObject::Create("Hotspots Made Ahead");
        // The holder must be inactive before anything is cloned under it, or the clones would wake
        // at once.
        holder->SetActive(false);
        hotspotsAheadHolder_ = holder;
        hotspotsAhead_.reserve(kHotspotsAhead);
    }
    std::erase_if(hotspotsAhead_, [](const Ref<Hotspot>& r) { return !r; });
    while (hotspotsAhead_.size() < kHotspotsAhead) {
        Hotspot* spot = ::cs::Instantiate(prefab, hotspotsAheadHolder_->transform());
        if (!spot) return;
        // The ring's own material, which its first colouring would make.
        if (Renderer* ring = spot->mesh.get()) ring->material();
        hotspotsAhead_.emplace_back(spot);
    }
    // Each one subscribes to the stun event as it wakes.
    CourtManager::stunEvent.Reserve(CourtManager::stunEvent.ListenerCount() + kHotspotsAhead);
}

Hotspot* ShootoutGameManager::NewHotspot(Hotspot* prefab) {
    while (!hotspotsAhead_.empty()) {
        Hotspot* spot = hotspotsAhead_.back().get();
        hotspotsAhead_.pop_back();
        // A clone destroyed while in stock is passed over and the next one tried; an empty stock
        // falls through to a fresh clone.
        if (!spot) continue;
        spot->transform()->SetParent(nullptr);  // at the scene's root it wakes, as a new clone does
        return spot;
    }
    return ::cs::Instantiate(prefab);
}

// Empties and hides the previous rack before showing the new one. If the peer names the same spot
// again, that rack is emptied and then filled afresh.
void ShootoutGameManager::ShowOpponentSpot(int spotNum) {
    if (opponentSpot != -1)
        if (BallRack* old = RackAt(opponentSpot)) {
            old->Clear();
            old->gameObject()->SetActive(false);
        }
    BallRack* rack = RackAt(spotNum);
    if (!rack) return;
    MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>();
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    rack->gameObject()->SetActive(true);
    rack->FillWithBall(ballsPerRack, online ? online->opponentSelectedBall : 1000);
    rack->SetOwner(match ? match->opponentPlayer.get() : nullptr);
    opponentSpot = spotNum;
}

void ShootoutGameManager::EndGame(EndGameType) { Reset(); }

void ShootoutGameManager::Reset() {
    // The loop stops before the court is cleared, since a running turn would see the empty list
    // and put up another hotspot.
    StopRoutine("SpawnRacksHelper");
    ClearCourt();
}

void ShootoutGameManager::ClearHotspots() {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get()) Destroy(h->gameObject());
    hotspots.clear();
}

void ShootoutGameManager::ClearCourt() {
    ClearHotspots();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ClearSpotsUsed();
}

void ShootoutGameManager::ClockExpired() {
    // The court raises its clock event in other modes too, so the game type is checked before
    // anything is ended.
    if (!GameState::ShootoutGame()) return;
    if (GameManager* gm = GameManager::Current()) gm->EndGame(EndGameType::FinishedShootout, nullptr);
}

void ShootoutGameManager::DunkPowerFull(Player* player) {
    // Only the local main player's full power shows the runway; the opponent's is ignored.
    if (!GameState::ShootoutGame() || !player || player != GameState::i()->MainPlayer().get()) return;
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Show();
}

Hotspot* ShootoutGameManager::HotspotForID(int id) const {
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && h->hotspotNum == id) return h;
    Log::Info("Didn't find hotspot with id: " + std::to_string(id));
    return nullptr;
}

// Takes the hotspot off the list without destroying it. One that isn't listed is ignored, so a
// second call for the same hotspot does nothing.
void ShootoutGameManager::RemoveHotspot(Hotspot* spot) {
    if (!GameState::ShootoutGame()) return;
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(spot));
    if (it != hotspots.end()) hotspots.erase(it);
}

}  // namespace cs
