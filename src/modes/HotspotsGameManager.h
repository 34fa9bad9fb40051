#pragma once
// The Hotspots mode manager. Here: the round lengths, the coin template and the live hotspots the
// court reads.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"

namespace cs {

class Coin;
class Hotspot;

class HotspotsGameManager : public SingletonScript<HotspotsGameManager> {
    CS_COMPONENT(HotspotsGameManager, SingletonScript<HotspotsGameManager>)
public:
    static void Describe(Fields<HotspotsGameManager>& f);

    /// Round length of a single-player Hotspots game, seconds.
    float hotspotsGameTime = 30.0f;
    /// Round length of an online Hotspots game, seconds.
    float hotspotsMPGameTime = 30.0f;
    /// What the court manager pops out of the rim.
    Ref<Coin> coinPrefab;
    /// The live hotspots of the mode.
    std::vector<Ref<Hotspot>> hotspots;

    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);

    /// A new game of one of the mode's types. So far: the live hotspots are forgotten.
    void NewGame(GameType type);
    /// The game ended. So far: nothing more to stop.
    void EndGame(EndGameType endType) { (void)endType; }
    /// Starts the first-game guidance "TutorialHelper" and returns it. So far it ends at once.
    RoutineHandle TutorialHelper();

private:
    Routine TutorialHelperRoutine();
};

}  // namespace cs
