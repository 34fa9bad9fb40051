#pragma once
#include "foundation/SingletonScript.h"
#include "platform/content/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cs {

/// A letterbox: one bar slides in from the top and one from the bottom.
class BlackBars : public SingletonScript<BlackBars> {
    CS_COMPONENT(BlackBars, SingletonScript<BlackBars>)
public:
    static void Describe(Fields<BlackBars>& f);

    /// The bars (each with a renderer), standing where they show when the scene loads.
    Ref<Transform> topBar;
    Ref<Transform> bottomBar;
    Vector3 topBarVisiblePos;
    Vector3 bottomBarVisiblePos;
    /// Where the bars wait off-screen: 0.6 beyond their visible positions.
    Vector3 topBarOutPos;
    Vector3 bottomBarOutPos;

    /// Both bars shown at their visible positions at once.
    void ShowImmediately();
    /// Slides both bars in over length seconds of game time.
    void Show(float length);
    /// Slides both bars out over length seconds of game time, then hides them.
    void Hide(float length);

    void Awake() override;

private:
    void SetVisible(bool visible);
    void Place(const Vector3& top, const Vector3& bottom);
    Routine SlideHelper(bool in, float length);
};

}  // namespace cs
