#pragma once
// The Around the World mode's camera view: its own object stands at one of the camera spots of the
// court's "Hotspots" view. Nothing moves it once it has taken the first spot.
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/core/Routine.h"

namespace cs {

class AroundTheWorldView : public SingletonScript<AroundTheWorldView> {
    CS_COMPONENT(AroundTheWorldView, SingletonScript<AroundTheWorldView>)
public:
    /// The children of the court's "Hotspots" camera view, in child order.
    std::vector<Ref<Transform>> spots;
    Ref<Transform> currentSpotTransform;

    /// Takes the spots and stands at the first.
    void Start() override;
    /// Stands behind the main player ("behind view"); spotNum is not used.
    void UpdateCameraView(int spotNum);
    /// Zooms in and turns toward the rim, then moves on to spot spotNum at the wide view.
    Routine UpdateViewHelper(int spotNum);

private:
    void StandAt(const Transform* spot);
};

}  // namespace cs
