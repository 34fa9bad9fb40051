#pragma once
// A timing bar beside the shooting player: a target mark and a moving marker between two ends,
// which the controller drives when its shot-bar setting is on.
#include "foundation/SingletonScript.h"

namespace cs {

class Camera;
class Player;

class FloatingShotBar : public SingletonScript<FloatingShotBar> {
    CS_COMPONENT(FloatingShotBar, SingletonScript<FloatingShotBar>)
public:
    static void Describe(Fields<FloatingShotBar>& f);

    /// The moving marker.
    Ref<Transform> barTransform;
    Ref<Transform> bottomTransform, topTransform, targetTransform;
    /// The bar is busy while it is set.
    Ref<Player> shootingPlayer;
    Ref<Camera> mainCamera;
    bool visible = false;

    void Awake() override;
    void LateUpdate() override;
    /// Shows the bar beside the player unless it is busy.
    void Show(Player* player);
    /// The target mark at fraction alpha (clamped) from the bottom end to the top.
    void SetTargetPosition(float alpha);
    /// The marker at fraction alpha (clamped).
    void SetPosition(float alpha);
    /// Hides 0.8 s (game time) later.
    void HideAfterDelay();
    void Hide() { Hide(false); }
    /// At once only the renderers go; otherwise the bar fades and then lets its player go.
    void Hide(bool immediately);

private:
    Routine DelayedHideHelper();
    Routine HideHelper();
    void Place();
    void PlaceAt(Transform* t, float alpha);
};

}  // namespace cs
