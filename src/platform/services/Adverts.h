#pragma once
// Advert mediation: interstitials and rewarded videos by placement, each step as a notification.
#include <string>

#include "platform/core/Event.h"

namespace cs {

class Adverts {
public:
    virtual ~Adverts() = default;

    /// Starts the service with the application's key.
    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsInterstitialReady() const = 0;
    /// Loads an interstitial; failures come as interstitialLoadFailedEvent.
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    /// Shows a rewarded video; a full viewing ends in rewardedVideoRewardedEvent (the completion callback).
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    /// The application was paused or resumed.
    virtual void SetPaused(bool paused) = 0;
    /// An advert covers the game.
    virtual bool showing() const = 0;
    virtual void Poll(double now) = 0;

    Event<> interstitialShownEvent;
    Event<> interstitialClosedEvent;
    Event<const std::string&> interstitialLoadFailedEvent;  ///< the error's description
    Event<> rewardedVideoOpenedEvent;
    Event<> rewardedVideoClosedEvent;
    Event<const std::string&> rewardedVideoRewardedEvent;   ///< the placement paid out
    /// The game is covered by an advert (true) and uncovered again (false).
    Event<bool> applicationPauseEvent;
};

}  // namespace cs
