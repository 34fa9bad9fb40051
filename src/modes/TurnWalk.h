#pragma once
// The walk between the turns of the two-player shooting modes: the shooter who is done walks to the
// waiting point beside the court, the next shooter to the shooting point, both under game control.
#include <functional>

#include "platform/core/Math.h"

namespace cs {

class Player;

namespace turnwalk {

/// The waiting point: "Free Throw Transform" + 13 x right + 33 x forward, kept on the court's floor.
Vector3 WaitingPoint();
/// The position of a court location (a path such as "Around The World/1"), or the origin.
Vector3 CourtPoint(const char* location);
/// Sends players 0 and 1 of the game walking at their base speed: player 0 to the waiting point
/// when the main player just shot (mainShot), else to the shooting point; player 1 to the other one.
void Start(bool mainShot, Vector3 shootingPoint, const std::function<void(Player*)>& arrived);
/// What every walker does on arrival: its idle pose (2 for players 1 and 3, else 0), speed 1, control back.
void Arrive(Player* player);
/// Arrive, then face the right basket (the shooting modes' arrival at a shooting spot).
void ArriveFacingRightBasket(Player* player);
/// Either of players 0 and 1 is still walking under game control.
bool Walking();
/// Of a turn the server's player shoots when serverShoots: its shooter (shooter true) or the player
/// who waits. The main player in a single-player game; none without a match.
Player* TurnPlayer(bool serverShoots, bool shooter);

}  // namespace turnwalk
}  // namespace cs
