#pragma once
// What the HORSE, Hotspots and Around the World managers share: the court's events passed to the
// manager's handlers of the same names, and the start of a new game's first round.
#include <vector>

#include "modes/MultiplayerGameManager.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Event.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs::flow {

/// True in a game against a peer.
inline bool OnlineGame() {
    MultiplayerGameManager* online = OptionalSingleton<MultiplayerGameManager>();
    return online && online->multiplayerGame;
}

/// True where this device starts the rounds: alone, or as the server of an online game.
inline bool StartsTheRounds() {
    if (!OnlineGame()) return true;
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    return match && match->isServer;
}

/// True once the court's game is on; a new game waits for it before its first round.
inline bool CourtGameOn() {
    CourtManager* court = OptionalSingleton<CourtManager>();
    return court && court->GameOn();
}

/// The court's stun and game-clock events to mode->stunEvent and mode->gameClockExpiredEvent.
template <class Mode>
void ListenToStunsAndClock(Mode* mode, std::vector<Subscription>& into) {
    into.emplace_back(CourtManager::stunEvent, [mode](Player* p, Ball* b) { mode->stunEvent(p, b); });
    into.emplace_back(CourtManager::gameClockExpiredEvent, [mode] { mode->gameClockExpiredEvent(); });
}

/// The court's score and miss events to mode->scoreEvent and mode->missEvent.
template <class Mode>
void ListenToShots(Mode* mode, std::vector<Subscription>& into) {
    into.emplace_back(CourtManager::scoreEvent,
                      [mode](Player* p, Ball* b, int points, ShotType t) { mode->scoreEvent(p, b, points, t); });
    into.emplace_back(CourtManager::missEvent,
                      [mode](Player* p, Ball* b, int points, ShotType t) { mode->missEvent(p, b, points, t); });
}

}  // namespace cs::flow
