#pragma once
// The black wipe that crosses the view with a swipe sound: in to the middle (covering the view),
// then out to the far side.
#include "foundation/SingletonScript.h"
#include "platform/core/Math.h"

namespace cs {

class Renderer;

class Swiper : public SingletonScript<Swiper> {
    CS_COMPONENT(Swiper, SingletonScript<Swiper>)
public:
    static void Describe(Fields<Swiper>& f);

    /// The wipe object, placed beside the view.
    Ref<Transform> blackTransform;
    /// A marker on the far side of the view.
    Ref<Transform> endTransform;
    Vector3 startPosition, endPosition, middlePosition;
    Ref<Renderer> backgroundRend;
    Ref<Renderer> endRend;

    void Awake() override;

    /// Plays the swipe sound and wipes from the start to the middle (0.5 s of game time).
    RoutineHandle SwipeToBlack();
    /// Plays the other swipe sound and wipes from the middle to the end.
    RoutineHandle SwipeFromBlack();

private:
    Routine SwipeHelper(Vector3 from, Vector3 to);
};

}  // namespace cs
