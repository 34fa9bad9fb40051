#pragma once
// The court test scene: it loads a court dressing beside itself and follows every shot's outcome.
#include "foundation/Script.h"
#include "platform/core/Event.h"

namespace cs {

class Ball;
class Player;

class Workshop : public Script {
    CS_COMPONENT(Workshop, Script)
public:
    static void Describe(Fields<Workshop>& f);

    /// The court dressing to load ("Court-" + number).
    int loadCourtNum = 1100;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine LoadHelper();
    void Outcome(Player* player, Ball* ball);
    Subscription score_, miss_;
};

}  // namespace cs
