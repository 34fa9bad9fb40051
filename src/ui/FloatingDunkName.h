#pragma once
// The name of the dunk being performed, shown under the local human while the dunk plays.
#include "foundation/SingletonScript.h"
#include "platform/render/TextMesh.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Player;

class FloatingDunkName : public SingletonScript<FloatingDunkName> {
    CS_COMPONENT(FloatingDunkName, SingletonScript<FloatingDunkName>)
public:
    static void Describe(Fields<FloatingDunkName>& f);

    Ref<TextMesh> text;
    Ref<Player> shootingPlayer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Show();

private:
    void OnShoot(Player* player, Ball* ball, ShotType shotType);
    Routine HideHelper();
    void Place();
    void SetShown(bool on);

    Subscription shoot_;
};

}  // namespace cs
