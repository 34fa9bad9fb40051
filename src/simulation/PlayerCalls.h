#pragma once
// The ball's calls into the player's ball contact, shots and statistics. Each call reaches the
// player's member once the player has it, and does nothing until then, so the ball and the player
// can land apart; write the call directly once every member below is on the player.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/Ball.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Basket;

namespace player_calls {

/// The ball the player holds, or null.
inline Ball* HoldingBall(const Player* p) { return p ? p->holdingBall.get() : nullptr; }

template <class P>
inline void GrabBall(P* p, Ball* b) {
    if constexpr (requires { p->GrabBall(b); }) p->GrabBall(b);
}
template <class P>
inline void DropBall(P* p, Ball* b) {
    if constexpr (requires { p->DropBall(b); }) p->DropBall(b);
}
template <class P>
inline void Grab(P* p) {
    if constexpr (requires { p->Grab(); }) p->Grab();
}
template <class P>
inline bool IsDribbling(const P* p) {
    if constexpr (requires { p->IsDribbling(); })
        return p->IsDribbling();
    else
        return false;
}
template <class P>
inline bool IsShooting(const P* p) {
    if constexpr (requires { p->IsShooting(); })
        return p->IsShooting();
    else
        return p->GetState() == P::State::Shooting;
}
template <class P>
inline bool IsPassing(const P* p) {
    if constexpr (requires { p->IsPassing(); })
        return p->IsPassing();
    else
        return p->GetState() == P::State::Passing;
}
template <class P>
inline bool CanPickUpBall(P* p, Ball* b) {
    if constexpr (requires { p->CanPickUpBall(b); })
        return p->CanPickUpBall(b);
    else
        return !p->holdingBall && (!p->PlayingOneShot() || p->IsTaunting()) && (!b || b->CanPickUp());
}
template <class P>
inline void Stun(P* p, const Vector3& facePosition) {
    if constexpr (requires { p->Stun(facePosition); }) p->Stun(facePosition);
}
template <class B>
inline void StopThinking(B* bot) {
    if constexpr (requires { bot->StopThinking(); }) bot->StopThinking();
}
template <class P>
inline void CollideWithBall(P* p, Ball* b) {
    if constexpr (requires { p->CollideWithBall(b); }) p->CollideWithBall(b);
}
template <class P>
inline void Score(P* p, Ball* b, int points, ShotType type) {
    if constexpr (requires { p->Score(b, points, type); }) p->Score(b, points, type);
}
template <class P>
inline void Miss(P* p, Ball* b, int points, ShotType type) {
    if constexpr (requires { p->Miss(b, points, type); }) p->Miss(b, points, type);
}

// The player manager's shared ball sounds and its ball-player collision switch (inert until the
// player manager has it).
inline PlayerManager* Players() { return OptionalSingleton<PlayerManager>(); }
template <class M = PlayerManager>
inline void IgnoreBallCollisions(Ball* b, bool ignore) {
    M* m = Players();
    if constexpr (requires { m->IgnoreBallCollisions(b, ignore); })
        if (m) m->IgnoreBallCollisions(b, ignore);
}
inline std::shared_ptr<AudioClip> PassClip() { return Players() ? Players()->passClip : nullptr; }
inline std::shared_ptr<AudioClip> LoseBallClip() { return Players() ? Players()->loseBallClip : nullptr; }
inline std::shared_ptr<AudioClip> GrabBallFromRackClip() { return Players() ? Players()->grabBallFromRackClip : nullptr; }
inline const std::vector<std::shared_ptr<AudioClip>>& CatchClips() {
    static const std::vector<std::shared_ptr<AudioClip>> none;
    return Players() ? Players()->catchClips : none;
}

}  // namespace player_calls
}  // namespace cs
