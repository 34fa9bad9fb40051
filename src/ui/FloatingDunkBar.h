#pragma once
// The dunk timing bar under the local human's dunk: a marker sweeps between two ends and the
// player's tap decides whether the dunk scores.
#include <memory>
#include <vector>

#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Player;

class FloatingDunkBar : public SingletonScript<FloatingDunkBar> {
    CS_COMPONENT(FloatingDunkBar, SingletonScript<FloatingDunkBar>)
public:
    static void Describe(Fields<FloatingDunkBar>& f);

    /// One-way sweeps per second of real time.
    Rangef barMovementSpeedRange{2.0f, 3.2f};
    /// The moving marker, the two ends it sweeps between and the target mark.
    Ref<Transform> barTransform, bottomTransform, topTransform, targetBarTransform;
    std::vector<std::shared_ptr<AudioClip>> stopClips;
    Ref<Player> shootingPlayer;
    float barMovementSpeed = 2.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Show(Player* player);
    void Hide(bool immediately);
    /// The bar's close-down; the dunk-name label starts it too.
    Routine HideHelper();
    Player* ShootingPlayer() const;

private:
    void OnShoot(Player* player, Ball* ball, ShotType shotType);
    Routine ControlHelper();
    Routine MoveHelper();
    void Release(bool forceLose);
    static bool PressSeen();
    void SetBarVisible(bool on);
    void Place();
    void KeepShownMarker();

    Subscription shoot_;
    Vector3 shownMarker_;  ///< the marker as last drawn, from the bar's position
};

}  // namespace cs
