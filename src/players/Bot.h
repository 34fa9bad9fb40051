#pragma once
// Makes a player computer controlled: hosts its decision logic, offers it actions (blocks, passes,
// steals, dunks and shots decided in advance) and spatial queries, sets its running speed from the
// arcade difficulty and lets it taunt now and then while its team has the ball.
#include <vector>

#include "foundation/Script.h"

namespace cs {

class Ball;
class BotAI;
class BotHands;
class Player;
class PlayerAgent;

class Bot : public Script {
    CS_COMPONENT(Bot, Script)
public:
    static void Describe(Fields<Bot>& f);

    /// The decision logic (content may set one; otherwise a NormalBotAI is added at creation).
    Ref<BotAI> botAI;
    Ref<Player> player;
    Ref<PlayerAgent> playerAgent;
    bool isThinking = false;
    /// When set, the decisions go to these hands on the controls instead of to the player, and the
    /// player keeps its own running speed. Whoever sets it clears it before it goes.
    BotHands* hands = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    Player* GetPlayer() const;
    PlayerAgent* GetPlayerAgent() const;
    bool IsThinking() const { return isThinking; }

    void StartThinking();
    /// Stops deciding; the agent forgets its target and the player stands.
    void StopThinking();
    /// Running speed from the arcade difficulty and the player's speed ability.
    void SetSpeed();
    /// The look-at pass, handed on to the decision logic.
    void AnimatorIK();

    // Actions.
    void Block(Player* p);
    void Pass();
    void Steal(Player* p);
    void Dunk();
    /// A random dunk whose outcome is decided here, by the difficulty.
    void ForceDunk();
    /// A jump shot straight up whose outcome is fixed now; nothing when the player cannot shoot.
    void ForceShot(bool willScore);
    void ForceShotB(Vector3 jumpVel, bool score);
    /// A random taunt with its sound.
    void Taunt();

    // Queries.
    /// A random spot on the attacking half, away from the teammate or worth forPoints.
    Vector3 SensibleShotLocation(int forPoints);
    /// The bot stands on the half it attacks.
    bool OnShootingCourtSide() const;
    /// The bot stands in the two-point region it attacks.
    bool AtGoodShootingLocation() const;
    /// Players a 20-unit line from the bot along dir meets, nearest first (valid until the next call).
    const std::vector<Player*>& PlayersInPath(Vector3 dir, bool opponentsOnly);
    bool IsOpenWithBall() const;
    /// The closest opponent is less than 5 units away.
    bool OpponentNearby() const;
    bool NearbyOpponentTryingToSteal() const;
    bool OpponentIsShootingAndFurtherAway() const;
    bool CanRunAndDunk() const { return false; }

    /// Shot worth of a floor spot for a team: 2 inside the two-point region it attacks, else 3.
    static int SpotWorth(const Vector3& spot, int teamNum);

private:
    Routine StartHelper();
    Routine TauntHelper();
    Routine ShootHelper(Vector3 jumpVel, bool score);
    void ClearAgentTarget();
    Ball* CurrentBall() const;

    std::vector<Player*> inPath_;
    bool started_ = false;
};

}  // namespace cs
