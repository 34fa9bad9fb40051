#pragma once
// A robot finger on the on-screen controls: it presses the joystick and the buttons through the
// input layer, as a person's fingers do, so the main player is played through the controller path.
// Step() decides what to press each frame: fetch a loose ball (or steal it, or ask the teammate holding
// it for a pass), run to a spot in front of the basket, hold the shot for the perfect release, and tap
// the dunk bar as it crosses. In a Shootout it takes balls from its own rack and shoots from the
// rack's hotspot.
#include "platform/core/Math.h"

namespace cs {

class Ball;
class Player;

class RobotFinger {
public:
    /// Finger ids clear of the mouse (0) and the desktop's virtual fingers (10 and up).
    static constexpr int kStickFinger = 31, kRightFinger = 32, kLeftFinger = 33, kBarFinger = 34;

    /// Pushes the joystick toward a direction in court x and z (zero lets go), strength 0..1 of the way.
    void Steer(Vector2 direction, float strength = 1.0f);
    void HoldRight(bool down);
    /// One press of the left button, let go the next frame.
    void TapLeft();
    /// Lets go of everything.
    void LiftAll();

    /// One frame of play for the main player; call once per frame before the engine steps.
    void Step();

private:
    void Attack(Player* main);
    /// The Shootout: to the own rack for a ball, then to the rack's hotspot to shoot from it.
    void ShootFromSpots(Player* main);
    void Chase(Player* main);
    void TapDunkBar(Player* main);
    static Vector2 Screen(Vector2 fraction);
    static Ball* LooseBall(const Player* main);

    bool stickDown_ = false;
    Vector2 stickAt_;
    int unheard_ = 0;
    bool rightDown_ = false;
    int rightFrames_ = 0;
    bool leftDown_ = false;
    int leftCooldown_ = 0;
    bool barDown_ = false;
};

}  // namespace cs
