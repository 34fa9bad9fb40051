/*
 * Keeps a fixed set of balls ready and hands them out by id. Awake indexes the templates, and
 * Start creates the holders and fills the pool with the selected ball. A ball's active flag is the
 * record of its use: CreateBall takes the first inactive one with the right id, and DespawnBall
 * deactivates it again. When none is left, an extra ball is made and tracked in overflowBalls,
 * then destroyed instead of kept. Balls learn of both changes through the OnSpawned and
 * OnDespawned messages.
 */
#include "simulation/BallManager.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/physics/Physics.h"
#include "players/CharacterManager.h"
#include "simulation/Ball.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(BallManager)

void BallManager::Describe(Fields<BallManager>& f) {
    f.Add("ballPrefabs", &BallManager::ballPrefabs)
        .Add("bounceClips", &BallManager::bounceClips)
        .Add("rimClips", &BallManager::rimClips)
        .Add("netScoreClips", &BallManager::netScoreClips)
        .Add("backboardScoreClips", &BallManager::backboardScoreClips)
        .Add("changeHandsClip", &BallManager::changeHandsClip)
        .Add("poolSize", &BallManager::poolSize);
}

void BallManager::Awake() {
    balls.clear();
    // Empty slots are skipped, and if two templates share an id the later one wins.
    for (const Ref<Ball>& t : ballPrefabs)
        if (Ball* b = t.get()) ballPrefabDict[b->id] = t;
}

GameObject* BallManager::KeptHolder(const char* name) {
    // The holders outlive the scene; a manager of a later scene takes the ones already there.
    if (GameObject* existing = GameObject::Find(name)) return existing;
    GameObject* go = GameObject::Create(name);
    DontDestroyOnLoad(go);
    return go;
}

// The holders come first because BuildPool parents its balls to ballPool. The template index from
// Awake must be filled by now.
void BallManager::Start() {
    ballPool = KeptHolder("Ball Pool");
    ballTrails = KeptHolder("Ball Trails");
    trailParentTransform = ballTrails->transform();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    BuildPool({catalogue ? catalogue->SelectedBallID() : currentBallID});
}

// The balls sit under a kept holder, so they would outlive this manager's scene.
void BallManager::OnDestroy() { ClearPool(); }

// Adds poolSize balls for each id to those already there: two ids with a poolSize of 10 give 20
// balls. The first id becomes currentBallID even if it has no template.
void BallManager::BuildPool(const std::vector<int>& ids) {
    if (ids.empty()) return;
    currentBallID = ids[0];
    for (int id : ids) {
        auto it = ballPrefabDict.find(id);
        if (it == ballPrefabDict.end() || !it->second) {
            Log::Warning("No ball template for id: " + std::to_string(id));
            continue;
        }
        // The clamp matters because a negative poolSize cast to size_t would ask for an enormous
        // reserve.
        balls.reserve(balls.size() + static_cast<size_t>(std::max(poolSize, 0)));
        for (int n = 0; n < poolSize; ++n) {
            Ball* b = ::cs::Instantiate(it->second.get(), ballPool ? ballPool->transform() : nullptr);
            if (!b) continue;
            // A new ball goes through the same steps as a returned one, so it starts out in the
            // state CreateBall expects.
            onDespawnBall.Raise(b);
            ::cs::BroadcastMessage(b->gameObject(), "OnDespawned", {}, SendMessageOptions::DontRequireReceiver);
            b->gameObject()->SetActive(false);
            balls.push_back(b);
            if (n == 0) MakeNetFieldsAhead(b);
        }
    }
}

// A ball's size is its template's: the nets' fields around the first ball of each serve them all.
void BallManager::MakeNetFieldsAhead(Ball* b) {
    if (CourtManager* court = OptionalSingleton<CourtManager>()) {
        if (Basket* left = court->LeftBasket()) left->MakeNetFieldAhead(b);
        if (Basket* right = court->RightBasket()) right->MakeNetFieldAhead(b);
    }
}

// The holder itself survives for the next manager to find by name.
void BallManager::ClearPool() {
    if (!ballPool) return;
    for (const Ref<Ball>& b : balls)
        if (Ball* ball = b.get()) Destroy(ball->gameObject());
    balls.clear();
}

// Expects a non-null ball. Listeners and the ball's own OnDespawned run while it is still active;
// deactivating comes last and marks it free.
void BallManager::TakeBack(Ball* b) {
    // A ball still riding a rack slot goes home first, so the rack's fate is not the ball's.
    if (ballPool && b->transform()->parent() != ballPool->transform() && Pooled(b))
        b->transform()->SetParent(ballPool->transform());
    onDespawnBall.Raise(b);
    ::cs::BroadcastMessage(b->gameObject(), "OnDespawned", {}, SendMessageOptions::DontRequireReceiver);
    b->gameObject()->SetActive(false);
}

bool BallManager::Pooled(const Ball* b) const {
    // The const_cast only serves to build a Ref to compare with; the ball is not changed.
    return std::find(balls.begin(), balls.end(), Ref<Ball>(const_cast<Ball*>(b))) != balls.end();
}

void BallManager::DespawnBall(Ball* b) {
    // A second despawn of the same ball stops here, so listeners are not told twice.
    if (!b || !b->gameObject()->activeSelf()) return;
    if (Pooled(b)) {
        TakeBack(b);
        return;
    }
    // A ball made because the pool ran dry is not kept: it goes when it would go back.
    auto overflow = std::find(overflowBalls.begin(), overflowBalls.end(), Ref<Ball>(b));
    if (overflow != overflowBalls.end()) {
        // Taken off the list before TakeBack raises its event, so listeners no longer find the
        // ball there.
        overflowBalls.erase(overflow);
        TakeBack(b);
        Destroy(b->gameObject());
    }
}

// Covers pooled balls only. Listeners of onDespawnBall must not add to or clear balls here, as
// that would invalidate the running loop.
void BallManager::DespawnBalls() {
    for (const Ref<Ball>& r : balls)
        if (Ball* b = r.get(); b && b->gameObject()->activeSelf()) TakeBack(b);
}

Ball* BallManager::CreateBall(const Vector3& position, int ballID) {
    Ball* ball = nullptr;
    for (const Ref<Ball>& r : balls) {
        Ball* b = r.get();
        if (b && !b->gameObject()->activeSelf() && b->id == ballID) {
            ball = b;
            break;
        }
    }
    if (!ball) {
        static constexpr LogThrottle kPoolEmpty{10};  // a peer's messages can ask for a ball each
        kPoolEmpty.Warning("Couldn't find ball to spawn!");
        ball = InstantiateBall(ballID);
        if (!ball) return nullptr;
        // Extra balls can be destroyed without passing through DespawnBall, so dead references are
        // swept out before a new one is added.
        std::erase_if(overflowBalls, [](const Ref<Ball>& r) { return !r; });
        overflowBalls.push_back(ball);
    }
    // Activation has to come before OnSpawned, since IgnoreBasketCollisions skips a ball that is
    // not active in the hierarchy.
    ball->gameObject()->SetActive(true);
    ::cs::BroadcastMessage(ball->gameObject(), "OnSpawned", {}, SendMessageOptions::DontRequireReceiver);
    // Placed after OnSpawned, so code run by that message still sees the ball's former position.
    ball->transform()->SetPositionAndRotation(position, Quaternion::identity());
    return ball;
}

Ball* BallManager::CreateBall(const Vector3& position) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    return CreateBall(position, catalogue ? catalogue->SelectedBallID() : currentBallID);
}

// Unlike in BuildPool no parent is given, so the extra ball does not sit under the kept holder.
Ball* BallManager::InstantiateBall(int id) {
    auto it = ballPrefabDict.find(id);
    if (it == ballPrefabDict.end() || !it->second) return nullptr;
    return Script::Instantiate(it->second.get());
}

// Passing false for ignore turns the contacts back on. A disabled trigger collider skips
// everything, the main collider included, so the ball's colliders must be enabled first.
void BallManager::IgnoreBasketCollisions(Ball* ball, Basket* basket, bool ignore) {
    if (!ball || !basket || !ball->gameObject()->activeInHierarchy()) return;
    SphereCollider* trigger = ball->TriggerCollider();
    if (!trigger || !trigger->enabled()) return;
    SphereCollider* main = ball->MainCollider();
    for (const Ref<Collider>& r : basket->rimColliders) {
        Collider* rim = r.get();
        if (!rim) continue;
        Physics::IgnoreCollision(rim, trigger, ignore);
        if (main && main->enabled()) Physics::IgnoreCollision(rim, main, ignore);
    }
}

Ball* BallManager::MainBall() const { return balls.empty() ? nullptr : balls[0].get(); }

std::shared_ptr<Material> BallManager::CurrentBallMat() const {
    auto it = ballPrefabDict.find(currentBallID);
    if (it == ballPrefabDict.end() || !it->second || !it->second->mainRenderer) return nullptr;
    // Read from the template, so changes to a single ball's own material do not show up here.
    return it->second->mainRenderer->sharedMaterial();
}

// Returns the first match in pool order, which may be a ball in flight since its shooter remains
// the owner.
Ball* BallManager::FirstBallForTeam(int team) const {
    for (const Ref<Ball>& r : balls)
        if (Ball* b = r.get(); b && b->TeamHasBall(team)) return b;
    return nullptr;
}

Ball* BallManager::ShootingBall() const {
    for (const Ref<Ball>& r : balls)
        if (Ball* b = r.get(); b && b->gameObject()->activeInHierarchy() && b->IsShooting()) return b;
    return nullptr;
}

}  // namespace cs
