#pragma once
// What the HORSE and Hotspots managers share: the round count and its shooter, the round's hotspots
// and cones, the turn walk and the controls between online rounds, and the round table.
#include <functional>
#include <vector>

#include "modes/ShootingModeCalls.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace cs {

class Component;
class GameObject;
class Hotspot;
class Player;

class TurnRounds {
public:
    // Run time.
    /// The live hotspots of the round.
    std::vector<Ref<Hotspot>> hotspots;
    /// The live cones of the round (and a powerup hotspot, when one was placed).
    std::vector<Ref<GameObject>> hotspotObstacles;
    /// The positions chosen for the round's cones and hotspots.
    std::vector<Vector3> obstaclesList, hotspotsList;

    int RoundNumber() const { return roundNumber; }
    bool RoundActive() const { return roundActive; }

    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// The shooter of the current round: the main player in a single-player game, else the server's
    /// player in odd rounds (and before the first) and the client's in even ones.
    Player* CurrentActivePlayer() const;
    /// The main player in a single-player game, else the one who is not shooting.
    Player* OtherPlayer() const;
    /// Slides the controls in on the main player's rounds and hides them on the peer's.
    void UpdateControls();
    /// The walk between rounds: the shooter who is done to the waiting point, the next one to the shooting point.
    void SwapPlayers();
    /// A walker of SwapPlayers arrived.
    void playerAtPointCallback2(Player* player);

protected:
    static bool IsMainPlayer(const Player* player);
    /// Sets the court's game clock back to the start.
    static void ResetCourtClock();
    /// A new game: the court's clock set back and, in the mode's own game (modeGame), the routine
    /// "NewGameHelper" on mode, which waits for the court's game, clears the counts and, where this
    /// device starts the rounds, calls firstRound.
    void StartNewGame(bool modeGame, Component& mode, std::function<void()> firstRound);
    /// Online, on the device that did not shoot the round just ended: once the last round is past,
    /// ends the game here and on the peer and gives true; else false, and the caller starts the next round.
    bool FinishAfterLastRound() const;
    /// The round clock ran out on the shooter's device in the mode's own game (modeGame): online the
    /// round ends (endRound), on one device the game.
    template <class F>
    void RoundClockExpired(bool modeGame, F endRound) const {
        if (!modeGame || !IsMainPlayer(CurrentActivePlayer())) return;
        if (EndsRoundOnClock()) {
            endRound();
            return;
        }
        EndGameOnClock();
    }

    /// The court's score, miss, stun and game-clock events to the mode's handlers of the same names.
    template <class Mode>
    void ListenToCourt(Mode* mode) {
        flow::ListenToShots(mode, listening_);
        flow::ListenToStunsAndClock(mode, listening_);
    }

    // The single-player round table.
    int BallsPerRoundAlone() const;
    int ObstaclesPerRoundAlone() const;
    int HotspotsPerRoundAlone() const;

    int roundNumber = 1;
    bool roundActive = false;
    std::vector<Subscription> listening_;

private:
    Routine NewGameHelper(std::function<void()> firstRound);
    static bool EndsRoundOnClock();
    static void EndGameOnClock();
};

}  // namespace cs
