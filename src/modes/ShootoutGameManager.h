#pragma once
// The Shootout mode manager. Here: the live hotspots the court reads.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"

namespace cs {

class Hotspot;

class ShootoutGameManager : public SingletonScript<ShootoutGameManager> {
    CS_COMPONENT(ShootoutGameManager, SingletonScript<ShootoutGameManager>)
public:
    /// The live hotspots of the mode.
    std::vector<Ref<Hotspot>> hotspots;

    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);
    /// A new game of the mode. So far: the live hotspots are forgotten.
    void NewGame(GameType type) {
        (void)type;
        hotspots.clear();
    }
    /// The game ended. So far: nothing more to stop.
    void EndGame(EndGameType endType) { (void)endType; }
};

}  // namespace cs
