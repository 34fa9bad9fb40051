#pragma once
// Follows a finger or the mouse while it is down during a running game and, on release, announces
// the swipe's start, end and duration.
#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"

namespace cs {

class SwipeRenderer;

class SwipeUI : public SingletonScript<SwipeUI> {
    CS_COMPONENT(SwipeUI, SingletonScript<SwipeUI>)
public:
    static inline Event<Vector2, Vector2, float> swipeHitDistanceEvent;
    static inline Event<Vector2, Vector2, float> swipeFinishedEvent;
    Rangef xRange, yRange;
    Ref<SwipeRenderer> trail;

    void Awake() override;
    void Show();
    void Hide();

private:
    Routine InputHelper();
    Vector3 SwipePoint() const;
};

}  // namespace cs
