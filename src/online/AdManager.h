#pragma once
// The game's face to the advert service: rewarded videos with their completion callback,
// interstitials with one cooldown (none within a while after a rewarded video was started), sound
// muted while an advert covers the game, and every step reported to analytics.
#include <functional>
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

/// The callback of a rewarded video that paid out.
using FinishedVideoPlaybackDelegate = std::function<void()>;

class AdManager : public SingletonScript<AdManager> {
    CS_COMPONENT(AdManager, SingletonScript<AdManager>)
public:
    static void Describe(Fields<AdManager>& f);

    /// The advert service's key of each build target (8 lower-case hexadecimal digits); this build uses android's.
    std::string androidAppKey = "c0ffee01";
    std::string iosAppKey = "c0ffee02";
    /// No interstitial while fewer seconds than this have passed since a rewarded video was started.
    int interstitialCooldownAfterRewardedVideoSeconds = 600;
    /// Games between rewarded videos for ShouldShowRewardedVideoAd.
    int incentivizedVideoDelay = 5;

    bool showingAd = false;
    bool showingRewardedVideoAd = false;
    /// Games started since the last rewarded video paid out.
    int playsSinceIncentivizedVideoShow = 0;
    /// Time since the scene was loaded when the last rewarded video paid out.
    float lastVideoShowTime = 0.0f;
    /// The callback of the rewarded video being shown; each payout uses it once.
    FinishedVideoPlaybackDelegate finishedVideoPlaybackDelegate;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    /// Shows a rewarded video for the placement; callbackFunction runs when it pays out.
    void ShowRewardedVideo(FinishedVideoPlaybackDelegate callbackFunction, const std::string& placement);
    bool ShouldShowRewardedVideoAd() const;
    /// Whole seconds since a rewarded video was last started; -1 when never.
    int SecondsSinceLastWatchedRewardedVideo() const;
    /// Stamps "LastWatchedRewardedVideo" now.
    void WatchRewardedVideo();
    /// Does nothing.
    void CacheRewardedVideo() {}

    // The scene's advert rules, reached from the game flow; without an AdManager nothing is shown.
    /// Shows an interstitial unless the cooldown after a rewarded video holds.
    static void ShowInterstitial(const std::string& placementName);
    /// Asks the service to load an interstitial when none is ready.
    static void CacheInterstitial();
    static bool ShowingInterstitial();
    static bool ShowingVideo();

    // Advert-service notifications.
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialLoadFailedEvent(const std::string& description);
    /// Reports a failed interstitial initialisation (the service never calls it).
    void InterstitialInitFailedEvent(const std::string& description);
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdRewardedEvent(const std::string& placement);

private:
    void ShowInterstitialNow(const std::string& placementName);
    /// True while a watched video's cool-down runs; seconds is the time since it. A clock set back
    /// past the video stamps it again (seconds 0).
    bool WithinVideoCooldown(int& seconds);

    Subscription shown_, closed_, loadFailed_, videoOpened_, videoClosed_, rewarded_, newGame_;
};

}  // namespace cs
