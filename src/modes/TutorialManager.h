#pragma once
// The guided tutorial's script host. Only the flags other systems read exist so far.
#include "foundation/SingletonScript.h"

namespace cs {

class TutorialManager : public SingletonScript<TutorialManager> {
    CS_COMPONENT(TutorialManager, SingletonScript<TutorialManager>)
public:
    static void Describe(Fields<TutorialManager>& f);

    bool hasDunked = false;
    int shotsMade = 0;
    int shotsTaken = 0;
    /// The tutorial lets the player dunk.
    bool canDunk = false;
    /// The tutorial was finished before ("FinishedTutorial").
    bool finishedTutorial = false;
    /// The script is running.
    bool isActive = false;
    int straightMisses = 0;

    bool CanDunk() const { return canDunk; }
    bool FinishedTutorial() const { return finishedTutorial; }
    bool IsActive() const { return isActive; }
    /// Starts the tutorial script. So far: marks it running.
    void RunTutorial() { isActive = true; }

    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace cs
