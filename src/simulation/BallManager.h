#pragma once
// The pool that owns every ball in play: built at a new game, handing balls out and taking them
// back without creating or destroying any during play; it also holds the sounds balls share.
#include <map>
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/render/Material.h"

namespace cs {

class Ball;
class Basket;

class BallManager : public SingletonScript<BallManager> {
    CS_COMPONENT(BallManager, SingletonScript<BallManager>)
public:
    static void Describe(Fields<BallManager>& f);

    /// Raised for every ball the pool takes back or first makes inactive.
    static inline Event<Ball*> onDespawnBall;

    /// One template per ball id.
    std::vector<Ref<Ball>> ballPrefabs;
    std::vector<std::shared_ptr<AudioClip>> bounceClips, rimClips, netScoreClips, backboardScoreClips;
    std::shared_ptr<AudioClip> changeHandsClip;
    /// Balls per id.
    int poolSize = 30;
    /// The "Ball Trails" holder under which ball trails put their trail objects.
    Ref<Transform> trailParentTransform;

    /// Makes poolSize inactive balls for every id, in list order.
    void BuildPool(const std::vector<int>& ids);
    /// Destroys every pooled ball.
    void ClearPool();
    void DespawnBall(Ball* b);
    void DespawnBalls();
    /// Hands out the first inactive pooled ball of that id at the position (a loose copy when none is left).
    Ball* CreateBall(const Vector3& position, int ballID);
    /// The same with the player's selected ball.
    Ball* CreateBall(const Vector3& position);
    /// A loose new copy of the template of that id, outside the pool.
    Ball* InstantiateBall(int id);
    /// Switches collisions between a ball and a basket's rim colliders.
    void IgnoreBasketCollisions(Ball* ball, Basket* basket, bool ignore);

    Ball* MainBall() const;
    const std::vector<Ref<Ball>>& Balls() const { return balls; }
    const std::map<int, Ref<Ball>>& BallPrefabDict() const { return ballPrefabDict; }
    /// The shared material of the main renderer of the current ball's template.
    std::shared_ptr<Material> CurrentBallMat() const;
    Ball* FirstBallForTeam(int team) const;
    Ball* ShootingBall() const;
    int CurrentBallID() const { return currentBallID; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeBack(Ball* b);
    bool Pooled(const Ball* b) const;
    void MakeNetFieldsAhead(Ball* b);
    static GameObject* KeptHolder(const char* name);

    std::map<int, Ref<Ball>> ballPrefabDict;
    std::vector<Ref<Ball>> balls;
    /// Loose balls CreateBall made when the pool of an id was used up.
    std::vector<Ref<Ball>> overflowBalls;
    int currentBallID = 1000;
    Ref<GameObject> ballPool;
    Ref<GameObject> ballTrails;
};

}  // namespace cs
