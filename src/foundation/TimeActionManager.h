#pragma once
// A reaction-time test: shows a cue after a random wait and measures how long the press takes.
#include "foundation/SingletonScript.h"

namespace cs {

class TimeActionManager : public SingletonScript<TimeActionManager> {
    CS_COMPONENT(TimeActionManager, SingletonScript<TimeActionManager>)
public:
    static void Describe(Fields<TimeActionManager>& f);
    /// The object whose renderer is the cue shown when the player must press.
    Ref<GameObject> pressRenderer;
    int eventsFired = 0;
    float totalTimeOff = 0.0f;

    void Start() override;
    /// Starts one cue.
    void Begin();
    /// Logs the average time off and stops; true when it is below 0.4 s.
    bool End();

private:
    Routine ActionHelper();
    void ShowCue(bool on);
};

}  // namespace cs
