/*
 * Stocks a set of slots from the ball pool and gives the balls away one at a time. Fill leads to
 * FillWithBall, which empties the rack, asks the pool for a ball per slot and starts the routines
 * that drop and tilt the rack. OnTriggerStay leads a touching player to GiveBall, which takes the
 * front ball and may start a delayed refill after the last one. The slots must be gathered before
 * a fill, since their number is the rack's capacity. The rack only refers to its balls, and Clear
 * hands them back to the pool.
 */
#include "simulation/BallRack.h"

#include <algorithm>

#include "foundation/Mathfx.h"
#include "menus/MissionsScreen.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "online/MultiplayerManager.h"
#include "online/NetworkTime.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRacks.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BounceIn.h"

namespace cs {

CS_REGISTER_COMPONENT(BallRack)

namespace {
/// One of the player manager's shared sounds, or none without a player manager.
std::shared_ptr<AudioClip> RackPlayerClip(std::shared_ptr<AudioClip> PlayerManager::*clip) {
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    return players ? players->*clip : nullptr;
}
void PlayRackClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& at) {
    if (AudioManager* audio = OptionalSingleton<AudioManager>(); audio && clip)
        audio->PlayClipAtPosition(clip, at, 1.0f, Random::Range(0.9f, 1.0f));
}

// The ball rides its slot through the drop-in, then goes back where it was. It runs on the pool,
// which outlives racks that are hidden or destroyed meanwhile.
Routine RideSlot(Ref<Ball> ball, Ref<Transform> slot, Ref<Transform> previousParent) {
    // As a child of the slot the ball moves with the rack while DropInHelper and WobbleHelper move
    // it; the one second wait outlasts both.
    if (ball && slot) ball->transform()->SetParent(slot.get());
    co_await WaitForSeconds(1.0f);
    // A ball that has been given another parent during the wait, for instance by being grabbed, is
    // left alone.
    if (ball && ball->transform()->parent() == slot.get()) ball->transform()->SetParent(previousParent.get());
}
}  // namespace

void BallRack::Describe(Fields<BallRack>& f) {
    f.Add("balls", &BallRack::balls)
        .Add("shadowTransform", &BallRack::shadowTransform)
        .Add("fillClips", &BallRack::fillClips)
        .Add("autoRefill", &BallRack::autoRefill);
}

Player* BallRack::Owner() const { return owner.get(); }
void BallRack::SetOwner(Player* p) { owner = p; }

void BallRack::Awake() {
    // The shadow is detached so that it does not drop and tilt with the rack. For that reason
    // OnEnable, OnDisable and OnDestroy have to show, hide and destroy it by hand.
    if (GameObject* shadow = shadowTransform.get()) shadow->transform()->SetParent(nullptr);
    GatherSlots();
}

// Can run more than once, from BallRacks at load and again from Awake, so it starts from an empty
// list.
void BallRack::GatherSlots() {
    ballTransformList.clear();
    if (Transform* parent = balls.get())
        for (Transform* slot : parent->children()) {
            slot->ReserveChildren(slot->childCount() + 1);  // the ball riding it in
            ballTransformList.push_back(slot);
        }
    // The order is that of text, not of numbers: a slot named "Ball10" comes before "Ball2". It
    // decides which slots a partial fill uses and which ball is given first.
    std::sort(ballTransformList.begin(), ballTransformList.end(),
              [](const Ref<Transform>& a, const Ref<Transform>& b) { return a->gameObject()->name() < b->gameObject()->name(); });
    ballList.reserve(ballTransformList.size());
}

namespace {
/// Practice and the tutorial keep their racks stocked for as long as they run.
bool SessionRefills() {
    const GameState* game = GameState::i();
    return game->GameActive && (game->GameType == GameType::Practice || game->GameType == GameType::Tutorial);
}
}  // namespace

void BallRack::Start() {
    if (SessionRefills()) autoRefill = true;
}

void BallRack::OnEnable() {
    if (GameObject* shadow = shadowTransform.get()) shadow->SetActive(true);
}

void BallRack::OnDisable() {
    if (GameObject* shadow = shadowTransform.get()) shadow->SetActive(false);
}

void BallRack::OnDestroy() {
    if (OptionalSingleton<BallManager>()) Clear();
    if (GameObject* shadow = shadowTransform.get()) Destroy(shadow);
}

// Holds the shadow just above the floor at its own x and z, whatever height it was placed at.
void BallRack::LateUpdate() {
    if (GameObject* shadow = shadowTransform.get()) {
        Vector3 p = shadow->transform()->position();
        shadow->transform()->SetPosition({p.x, 0.01f, p.z});
    }
}

// Any negative count means every slot, and 0 just empties the rack. Without a character manager
// the ball id is 1000, the same as the pool's starting id.
void BallRack::Fill(int count) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    FillWithBall(count < 0 ? MaxBalls() : count, catalogue ? catalogue->SelectedBallID() : 1000);
}

void BallRack::FillWithBall(int count, int ballID) {
    Clear();
    if (!fillClips.empty()) PlayRackClipAt(fillClips[static_cast<size_t>(Random::Range(0, static_cast<int>(fillClips.size())))], transform()->position());
    // A drop-in still running would leave the rack wherever it is now: start again from its rest pose.
    if (RunningRoutineCount("DropInHelper") + RunningRoutineCount("WobbleHelper") > 0) {
        StopRoutine("DropInHelper");
        StopRoutine("WobbleHelper");
        transform()->SetPositionAndRotation(restPosition, restRotation);
    } else {
        // No drop-in is running, so the rack stands still and its present place becomes the rest
        // pose. Reading it in mid-drop would make the rack creep upwards with each refill.
        restPosition = transform()->position();
        restRotation = transform()->rotation();
    }
    BallManager* pool = OptionalSingleton<BallManager>();
    // A count above the number of slots is cut: 10 balls for 5 slots gives 5. A missing slot or
    // ball is skipped, so an index in ballList need not match the slot's index.
    for (int i = 0; pool && i < MaxBalls() && i < count; ++i) {
        Transform* slot = ballTransformList[static_cast<size_t>(i)].get();
        if (!slot) continue;
        Ball* ball = pool->CreateBall(slot->position(), ballID);
        if (!ball) continue;
        // The ball's present parent is read for the argument before the routine can change it, so
        // the ball can go back there later.
        pool->StartRoutine(RideSlot(ball, slot, ball->transform()->parent()));
        ball->PutOnRack();
        ballList.push_back(ball);
    }
    // Started under names so that the next fill can count and stop them.
    StartRoutine("DropInHelper", DropInHelper());
    StartRoutine("WobbleHelper", WobbleHelper());
    // A fill lifts any reservation, so SetOwner has to be called after filling, not before.
    owner = nullptr;
}

Routine BallRack::DropInHelper() {
    const Vector3 from = restPosition + Vector3::up();
    for (float t = 0.0f; t < 0.2f; t += Time::deltaTime) {
        transform()->SetPosition(Vector3::Lerp(from, restPosition, t / 0.2f));
        co_await NextFrame();
    }
    // The loop's last step falls short of the full 0.2 s, so the exact rest position is set here.
    transform()->SetPosition(restPosition);
    for (const Ref<Transform>& slot : ballTransformList)
        if (Transform* s = slot.get())
            BounceIn::BounceInTransform(s, Random::Range(0.1f, 0.22f), Vector3::up() * Random::Range(0.2f, 0.5f));
}

Routine BallRack::WobbleHelper() {
    // The tilt begins at 0.16 s, just before the drop ends at 0.2 s, so it reads as the jolt of
    // landing.
    co_await WaitForSeconds(0.16f);
    const Quaternion tilted = Quaternion::AngleAxis(2.0f, Vector3::forward()) * restRotation;
    for (float t = 0.0f; t < 0.2f; t += Time::deltaTime) {
        transform()->SetRotation(Quaternion::Slerp(tilted, restRotation, Mathfx::Bounce(0.0f, 1.0f, t / 0.2f)));
        co_await NextFrame();
    }
    transform()->SetRotation(restRotation);
}

// Without a pool the balls are only forgotten, not despawned.
void BallRack::Clear() {
    BallManager* pool = OptionalSingleton<BallManager>();
    for (const Ref<Ball>& b : ballList)
        if (pool) pool->DespawnBall(b.get());
    ballList.clear();
}

// Runs for as long as the player touches the rack, so someone turned away from an empty or
// reserved rack is served once that changes, without stepping out. The HoldingBall test stops a
// second ball from following the first.
void BallRack::OnTriggerStay(Collider* other) {
    if (!other || other->gameObject()->layer() != Ball::kPlayerLayer) return;
    Player* p = other->GetComponent<Player>();
    if (!p || p->HoldingBall() || !p->CanPickUpBall(nullptr)) return;
    GiveBall(p);
}

void BallRack::GiveBall(Player* p) {
    if (MissionsScreen::Exists() && MissionsScreen::i() && MissionsScreen::i()->Visible()) return;
    if (ballList.empty() || (owner && owner.get() != p)) return;
    Ball* ball = ballList.front().get();
    if (!ball) {
        Log::Info("rackBall is null, odd");
        return;
    }
    ball->GrabFromRack(p);
    // The remaining balls move up, so they keep being given in slot order.
    ballList.erase(ballList.begin());
    PlayRackClipAt(RackPlayerClip(&PlayerManager::grabBallFromRackClip), transform()->position());
    // The racks are shown while a game is still starting, before it is active: the session is asked
    // again when a rack runs dry.
    if (ballList.empty() && (autoRefill || SessionRefills())) StartRoutine("RefillHelper", RefillHelper());
    if (p && MultiplayerGameManager::IsMultiplayerGame() && p->ManageNetworkPlayer()) SendGrab(p);
}

Routine BallRack::RefillHelper() {
    co_await WaitForSeconds(2.0f);
    if (!autoRefill && !SessionRefills()) co_return;  // the session ended meanwhile
    // Fill clears first, so balls put in by another caller during the wait are replaced, not added
    // to.
    Fill(-1);
    Log::Info("Auto refilling rack");
}

void BallRack::SendGrab(const Player* p) const {
    GrabBallPacket packet;
    packet.sendTime = NetworkTime::Time();
    packet.playerNum = p->PlayerNum();
    packet.position = p->transform()->position();
    BallRacks* racks = OptionalSingleton<BallRacks>();
    // The number is the rack's index in BallRacks, or -1 if there is none; RackForNum answers -1
    // with no rack.
    packet.rackNum = racks ? racks->RackNum(this) : -1;
    MultiplayerManager::SendPacket(packet);
}

Ball* BallRack::FindClosestBall(const Vector3& position) const {
    std::vector<Vector3> points;
    points.reserve(ballList.size());
    // A destroyed ball gets a far-off point instead of being left out, so that the index found
    // still fits ballList.
    for (const Ref<Ball>& b : ballList) points.push_back(b ? b->transform()->position() : Vector3{1e9f, 1e9f, 1e9f});
    const int i = Mathfx::FindClosestPoint(position, points);
    return i < 0 ? nullptr : ballList[static_cast<size_t>(i)].get();
}

}  // namespace cs
