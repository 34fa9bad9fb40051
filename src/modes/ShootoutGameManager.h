#pragma once
// The rules of the online Shootout: both players shoot at once against the clock, each from racks of
// a few balls that appear one after another at random spots of the player's own half of the six
// shooting spots, with a hotspot at the spot of the current rack. Points come through the ball and
// the court manager; the opponent's rack is shown where the peer says it stands.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"

namespace cs {

class Hotspot;
class Player;

class ShootoutGameManager : public SingletonScript<ShootoutGameManager> {
    CS_COMPONENT(ShootoutGameManager, SingletonScript<ShootoutGameManager>)
public:
    static void Describe(Fields<ShootoutGameManager>& f);

    /// Balls on each rack.
    int ballsPerRack = 3;
    /// The first is the template of the spot hotspot.
    std::vector<Ref<Hotspot>> hotspotPrefabs;
    /// Spot positions, index = spot number.
    std::vector<Vector3> hotspotsList;
    /// The live hotspots of the mode (at most the local player's one).
    std::vector<Ref<Hotspot>> hotspots;
    /// Spot of the opponent's rack shown here; -1 for none.
    int opponentSpot = -1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A new game: the clock, the opponent's rack forgotten, the racks once play is on.
    void NewGame(GameType type);
    /// Shows the opponent's rack at a spot (the previous one goes back to the pool).
    void ShowOpponentSpot(int spotNum);
    /// The game ended: the racks stop and the court is cleared.
    void EndGame(EndGameType endType);
    /// Stops the racks and clears the court.
    void Reset();
    void ClearCourt();
    void ClearHotspots();
    void SpawnHotspot(int i);
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);
    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// The first spot of this device's half: 0 on the serving device, 3 on the other.
    static int FirstOwnSpot();
    /// An arrival handler of the turn walk's form: idle pose, speed 1, control back, facing the right basket.
    void playerAtPointCallback2(Player* player);

private:
    void PlaceInOwnHalves();
    Routine NewGameHelper();
    Routine SpawnRacksHelper();
    void ClockExpired();
    void DunkPowerFull(Player* player);
    /// Clones of the hotspot prefab made before a game's play, under an inactive holder, so each
    /// rack's turn wakes one rather than building it (they wake as a new clone would).
    void MakeHotspotsAhead();
    /// A clone made ahead, or a new one when they have all been used.
    Hotspot* NewHotspot(Hotspot* prefab);

    std::vector<Subscription> subscriptions_;
    Ref<GameObject> hotspotsAheadHolder_;
    std::vector<Ref<Hotspot>> hotspotsAhead_;
};

}  // namespace cs
