#pragma once
// The advert rules. Here: caching and showing interstitials and whether an advert covers the game.
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class AdManager : public SingletonScript<AdManager> {
    CS_COMPONENT(AdManager, SingletonScript<AdManager>)
public:
    /// Asks the advert service to load an interstitial when none is ready.
    static void CacheInterstitial();
    /// Shows an interstitial and reports "Show Ad" with the placement.
    static void ShowInterstitial(const std::string& placementName);
    static bool ShowingInterstitial();
    static bool ShowingVideo();
};

}  // namespace cs
