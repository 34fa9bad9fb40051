#pragma once
// A scene for trying a player by itself on a court: the selected character under the touch
// controls, and bots to add by button.
#include "foundation/Script.h"
#include "platform/core/Event.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class BallRack;
class Player;

class PlayerWorkshop : public Script {
    CS_COMPONENT(PlayerWorkshop, Script)
public:
    static void Describe(Fields<PlayerWorkshop>& f);
    static void Messages(MessageMap<PlayerWorkshop>& m);

    /// Filled in every slot once the player stands (optional).
    Ref<BallRack> ballRack;
    /// Court scene number to load beside this one; -1 none.
    int loadCourtNum = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Button handler: a computer opponent of a random character 1001 to 1008.
    void AddBot();

private:
    Routine StartHelper();
    void OnScore(Player* player, Ball* ball, int points, ShotType type);
    void OnMiss(Player* player, Ball* ball, int points, ShotType type);
    /// The game camera follows the main player.
    static void FollowMainPlayer();

    Subscription score_, miss_;
};

}  // namespace cs
