#pragma once
// The debug shot-timing bar beside the shooter: a target mark and a moving marker between two ends.
#include "foundation/SingletonScript.h"

namespace cs {

class Player;

class FloatingShotBar : public SingletonScript<FloatingShotBar> {
    CS_COMPONENT(FloatingShotBar, SingletonScript<FloatingShotBar>)
public:
    static void Describe(Fields<FloatingShotBar>& f);

    Ref<Transform> bottomTransform, topTransform, markerTransform, targetTransform;
    Ref<Player> player;

    void Awake() override;
    /// Places the bar beside the player (3.5 to the camera's left, 2.3 up) unless one is shown.
    void Show(Player* p);
    /// The target mark at fraction alpha (clamped) from bottom to top.
    void SetTargetPosition(float alpha);
    /// The moving marker at fraction alpha.
    void SetPosition(float alpha);
    void HideAfterDelay();

private:
    Routine HideHelper();
    void Place(Transform* t, float alpha);
};

}  // namespace cs
