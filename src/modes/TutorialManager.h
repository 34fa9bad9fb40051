#pragma once
// The guided tutorial: a script that teaches moving, picking up a ball, timing a jump shot and
// dunking, one tip at a time, and keeps the shot counters the script waits on.
#include <string>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "platform/services/Analytics.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Player;

class TutorialManager : public SingletonScript<TutorialManager> {
    CS_COMPONENT(TutorialManager, SingletonScript<TutorialManager>)
public:
    static void Describe(Fields<TutorialManager>& f);

    /// A dunk has scored since the tutorial started.
    bool hasDunked = false;
    /// Baskets counted.
    int shotsMade = 0;
    /// Baskets and misses since the last reset.
    int shotsTaken = 0;
    /// The tutorial lets the player dunk.
    bool canDunk = false;
    /// The tutorial was finished before ("FinishedTutorial").
    bool finishedTutorial = false;
    /// The script is running.
    bool isActive = false;
    /// Misses in a row.
    int straightMisses = 0;

    bool CanDunk() const { return canDunk; }
    bool FinishedTutorial() const { return finishedTutorial; }
    bool IsActive() const { return isActive; }

    /// Starts the script; a script already running stops first.
    void RunTutorial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void scoreEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void missEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void titleLaunchedEvent();

private:
    Routine TutorialHelper();
    Routine MovementHelper();
    Routine ShootingHelper();
    Routine DunkHelper();
    Routine RewardHelper();
    /// Stops the script where it stands; a tip of a running script goes with it.
    void StopScript();
    /// Shows a tip; WaitForTip() waits until the player dismisses it.
    void Tip(const std::string& text);
    Routine WaitForTip();
    void SectionEvent(const std::string& screen);
    void DunkingEvent();
    AnalyticsParameters HasFinished() const;
    static std::string GameTimeText();

    Subscription score_, miss_, titleLaunched_;
};

}  // namespace cs
