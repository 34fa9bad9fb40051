#pragma once
// The online Around the World mode: four turns that alternate between the two devices' players
// (turns 1 and 3 the server's). A turn draws three of the court's five spots; at each a rack of balls
// stands beside one hotspot, and the shooter moves on once the rack is empty and the last ball has
// left the hands. The turn clock restarts every turn; running out ends the game. Turns are announced
// with START_TURN and END_TURN, the end of the game with GAME_END.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "online/OnlineMessages.h"
#include "platform/core/Event.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class Ball;
class BallRack;
class Hotspot;
class Player;

class AroundTheWorldGameManager : public SingletonScript<AroundTheWorldGameManager> {
    CS_COMPONENT(AroundTheWorldGameManager, SingletonScript<AroundTheWorldGameManager>)
public:
    static void Describe(Fields<AroundTheWorldGameManager>& f);

    // Content.
    /// Played at the start of every turn but the first.
    AudioCrumb newRoundCrumb;
    /// Balls put on the rack of each spot.
    int ballsPerRack = 6;
    /// The first entry is the template of the spot hotspot.
    std::vector<Ref<Hotspot>> hotspotPrefabs;

    // Run time.
    /// The spot positions, index = spot number (the children of "Around The World Hotspots" by name).
    std::vector<Vector3> hotspotsList;
    /// The live hotspots (at most one during a turn).
    std::vector<Ref<Hotspot>> hotspots;
    /// The spot numbers of the current turn, in playing order.
    std::vector<int> randomSpots;
    /// Index into randomSpots of the spot being played.
    int spotNum = 0;

    int RoundNumber() const { return roundNumber; }
    bool RoundActive() const { return roundActive; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A new game: the clock set, dunk meters emptied, and in this mode's games the wait for play.
    void NewGame(GameType type);
    /// Starts a turn on these spots (refused while one runs).
    void StartTurn(const std::vector<int>& rackSpots);
    /// Ends the running turn; nothing without one.
    void EndTurn();
    /// Three distinct spot numbers in 0..4.
    std::vector<int> RandomRackSpots() const;
    /// The turn's shooter: the server's player in turns 1 (and before) and 3, the client's in 2 and 4 on.
    Player* CurrentActivePlayer() const;
    /// The one who is not shooting (the main player in a single-player game).
    Player* OtherPlayer() const;
    /// Shows the controls (sliding in) on the main player's turn, otherwise hides shown ones.
    void UpdateControls();
    /// The walk between turns: the shooter who is done to the waiting point, the next one to the spots.
    void SwapPlayers();
    /// A walker of SwapPlayers arrived.
    void playerAtPointCallback2(Player* player);

    /// Places the turn's hotspot at spot i.
    void SpawnHotspot(int i);
    /// Destroys the live hotspots.
    void ClearHotspots();
    /// Destroys the live hotspots and forgets the used floor positions.
    void ClearCourt();
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);
    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// Puts out the rack of that spot afresh.
    void FillRack(int rackNum);
    /// Stops every routine of the mode and clears its court: no turn runs on after this.
    void Reset();
    void EndGame();

    // The peer's turn messages, in this mode's games only; a message that does not fit is dropped
    // with one log line.
    /// START_TURN: the peer's turn on its spots.
    void StartTurn(const StartTurnPacket& message);
    /// END_TURN: the peer's turn is over.
    void EndTurn(const EndTurnPacket& message);

    // Notifications.
    void stunEvent(Player* player, Ball* ball);
    void gameClockExpiredEvent();
    void dunkPowerFullEvent(Player* player);
    void titleLaunchedEvent();

private:
    Routine NewGameHelper();
    Routine StartTurnHelper(std::vector<int> rackSpots);
    Routine TurnHelper();
    Routine EndTurnHelper();
    BallRack* RackAt(int spot) const;
    /// Reads the spot positions from the current court, sorted by the spots' names.
    void CollectSpots();
    bool IsMainPlayer(const Player* player) const;
    bool ValidSpots(const std::vector<int>& spots) const;

    int roundNumber = -1;
    bool roundActive = false;
    std::vector<Subscription> listening_;
};

}  // namespace cs
