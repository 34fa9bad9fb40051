#pragma once
// A hand on the on-screen controls that carries out a bot's decisions for the player it sits on,
// in place of the bot acting on the player itself: the robot finger that plays the main player.
namespace cs {

class Player;

class BotHands {
public:
    virtual ~BotHands() = default;
    /// A jump shot from where the player stands, meant to go in or not.
    virtual void Shoot(bool willScore) = 0;
    virtual void Dunk() = 0;
    virtual void Pass() = 0;
    virtual void Steal(Player* target) = 0;
    virtual void Block(Player* target) = 0;
    virtual void Taunt() = 0;
};

}  // namespace cs
