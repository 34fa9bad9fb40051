#pragma once
// One hoop: reference points for shots and dunks, the score trigger, the rim that sways, bends and
// burns, the net and the breakable glass.
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "presentation/AudioCrumbs.h"
#include "simulation/ShotType.h"

namespace cs {

class BackboardGlass;
class Ball;
class Cloth;
class Player;

class Basket : public Script {
    CS_COMPONENT(Basket, Script)
public:
    static void Describe(Fields<Basket>& f);

    /// The score trigger inside the hoop (layer 12).
    Ref<Collider> scoreCollider;
    /// The rim's solid colliders, switched per ball.
    std::vector<Ref<Collider>> rimColliders;
    /// The rim's body that sways and bends.
    Ref<Rigidbody> bendRigidbody;
    Ref<Cloth> netCloth;
    Ref<GameObject> basketGlow;
    Ref<Transform> flamesEmitter;
    Ref<Transform> flamesEmitter2;
    Ref<Light> flamesLight;
    /// Loop played on the basket's own audio source while the rim burns.
    std::shared_ptr<AudioClip> flamingClip;
    AudioCrumbs dunkCrumbs;
    Ref<Transform> dunkTargetTransform;
    float dunkOffset = -2.2f;
    Ref<Transform> leftHandDunkTargetTransform;
    Ref<Transform> rightHandDunkTargetTransform;

    Vector3 RimCenterPosition();
    Vector3 RimEdgePosition();
    Vector3 BackboardCenterPosition();
    /// +1 when the basket stands at positive x, else -1.
    float CourtSide() const;
    Transform* LeftHandTarget() const { return leftHandDunkTargetTransform.get(); }
    Transform* RightHandTarget() const { return rightHandDunkTargetTransform.get(); }
    BackboardGlass* GetBackboardGlass() const;
    /// The target basket of whoever holds the main ball; none without a main ball or a holder.
    static Basket* BasketForActiveTeam();
    bool RimFlamesActive() const { return rimFlamesActive; }

    /// Torque about the world z axis on the rim.
    void Sway(float value);
    /// Sway and rim flames after a score.
    void ScoreSway(bool extendedBurn, bool isDunk);
    void MissSway() { Sway(8.0f); }
    /// Bends the rim down under a dunk and plays a dunk sound.
    void DunkBend();
    void Break();
    void RimFlames(bool enabled);
    void StopFlames();
    void GlowEffect();
    void ScoreEffect() {}
    /// Makes the net's field around the ball's sphere before play (where the world is seen), so
    /// the ball's passes through the net find it made.
    void MakeNetFieldAhead(Ball* ball);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 CachedPoint(Vector3& cache, const char* childName);
    void RebuildAndStopFlames();
    void AddNetBall(Ball* ball);
    void RemoveNetBall(Ball* ball);
    Routine FlameHelper(float seconds);
    Routine BendHelper();
    Routine GlowHelper();
    void SetGlowColor(const Color& c);

    Ref<HingeJoint> hingeJointChild;
    Quaternion startRimRot;
    Ref<BackboardGlass> backboardGlass;
    bool rimFlamesActive = false;
    Vector3 rimCenterPos{1, 1, 1};
    Vector3 rimEdgePos{1, 1, 1};
    Vector3 backboardCenterPos{1, 1, 1};
    Subscription titleLaunched_, newGame_, shoot_, despawn_;
    std::vector<ClothSphereColliderPair> netPairs_;  ///< kept between shots, so a shot allocates nothing
};

}  // namespace cs
