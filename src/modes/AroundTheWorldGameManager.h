#pragma once
// The Around the World mode manager. Here: the live hotspots the court reads and the controls of
// whoever's turn it is.
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

class Hotspot;
class Player;

class AroundTheWorldGameManager : public SingletonScript<AroundTheWorldGameManager> {
    CS_COMPONENT(AroundTheWorldGameManager, SingletonScript<AroundTheWorldGameManager>)
public:
    /// The live hotspots of the mode.
    std::vector<Ref<Hotspot>> hotspots;

    /// The live hotspot with that number; logs and gives null when none has it.
    Hotspot* HotspotForID(int id) const;
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);
    /// The player whose turn it is. So far the main player (the single-player rule; the online turn
    /// order is not built yet).
    Player* CurrentActivePlayer() const;
    /// Shows the controls (sliding in) on the main player's turn, otherwise hides shown ones.
    void UpdateControls();
};

}  // namespace cs
