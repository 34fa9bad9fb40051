#pragma once
// An aiming arc: a line plotting a ball's flight from a start point to an apex, and a throw along it.
#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class LineRenderer;

class ArcUI : public SingletonScript<ArcUI> {
    CS_COMPONENT(ArcUI, SingletonScript<ArcUI>)
public:
    static void Describe(Fields<ArcUI>& f);

    /// Where a throw starts.
    Ref<Transform> startTransform;
    /// The point a drag moves.
    Ref<Transform> swayTransform;
    /// The arc's apex.
    Ref<Transform> apogeeTransform;
    AudioCrumb throwCrumb;
    int sections = 25;
    /// Bounds of the dragged point relative to the start.
    Rangef apogeeXRange{4.0f, 20.0f};
    Rangef apogeeYRange{3.5f, 11.5f};
    /// Replaced by the physics gravity on the first frame.
    float gravity = 1.0f;
    Ref<LineRenderer> lineRenderer;
    Vector3 startPosition;

    bool Visible() const { return visible; }

    void Start() override;
    void Update() override;
    void Show();
    void Hide(bool immediately);
    /// Throws a pooled ball along the arc.
    void Shoot();

    /// The launch velocity that reaches apex at the top of its flight; false when the apex is not
    /// above the start (no such flight).
    bool LaunchVelocity(const Vector3& start, const Vector3& apex, Vector3& v) const;

private:
    void Plot(const Vector3& start, const Vector3& apex);
    Routine HideHelper();
    Routine InputHelper();
    void SwitchOff();

    bool visible = false;
};

}  // namespace cs
