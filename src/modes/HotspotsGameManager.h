#pragma once
// The Hotspots mode manager. Here: the round lengths and the coin template the court reads.
#include "foundation/SingletonScript.h"

namespace cs {

class HotspotsGameManager : public SingletonScript<HotspotsGameManager> {
    CS_COMPONENT(HotspotsGameManager, SingletonScript<HotspotsGameManager>)
public:
    static void Describe(Fields<HotspotsGameManager>& f);

    /// Round length of a single-player Hotspots game, seconds.
    float hotspotsGameTime = 30.0f;
    /// Round length of an online Hotspots game, seconds.
    float hotspotsMPGameTime = 30.0f;
};

}  // namespace cs
