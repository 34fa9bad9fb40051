#include "online/AdManager.h"

#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(AdManager)

void AdManager::CacheInterstitial() {
    Adverts& adverts = Services::Get().adverts();
    if (!adverts.IsInterstitialReady()) adverts.LoadInterstitial();
}

void AdManager::ShowInterstitial(const std::string& placementName) {
    QZVAnalytics::TrackEvent("Show Ad", {{"Placement", placementName}});
    Adverts& adverts = Services::Get().adverts();
    if (adverts.IsInterstitialReady()) adverts.ShowInterstitial();
}

bool AdManager::ShowingInterstitial() { return Services::Get().adverts().showing(); }

bool AdManager::ShowingVideo() { return false; }

}  // namespace cs
