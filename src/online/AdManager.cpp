/*
 * Turns the advert service's events into game state and decides when an interstitial may show.
 * OnEnable subscribes the handlers, Start hands over the app key, and the handlers keep the
 * showing flags and the sound volume in step with the adverts. ShowRewardedVideo stores the
 * callback and stamps the time; that stamp, kept by TimestampManager, later holds back
 * ShowInterstitial, while the payout handler runs the callback and restarts the game count. The
 * static calls look up the scene's AdManager and do nothing, or answer false, without one.
 */
#include "online/AdManager.h"

#include "foundation/Debugx.h"
#include "foundation/LocalClock.h"
#include "foundation/TimestampManager.h"
#include "modes/GameManager.h"
#include "online/QZVAnalytics.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(AdManager)

namespace {
constexpr const char* kVideoStamp = "LastWatchedRewardedVideo";

// Without a TimestampManager no stamp is made, and WithinVideoCooldown then finds no cooldown
// either.
void StampVideo() {
    if (TimestampManager* stamps = OptionalSingleton<TimestampManager>()) stamps->StampTime(kVideoStamp);
}
}  // namespace

void AdManager::Describe(Fields<AdManager>& f) {
    f.Add("androidAppKey", &AdManager::androidAppKey)
        .Add("iosAppKey", &AdManager::iosAppKey)
        .Add("interstitialCooldownAfterRewardedVideoSeconds", &AdManager::interstitialCooldownAfterRewardedVideoSeconds)
        .Within(0, 86400 * 30)
        .Add("incentivizedVideoDelay", &AdManager::incentivizedVideoDelay)
        .Within(0, 1000);
}

void AdManager::OnEnable() {
    Adverts& ads = Services::Get().adverts();
    shown_ = Subscription(ads.interstitialShownEvent, [this] { InterstitialAdOpenedEvent(); });
    closed_ = Subscription(ads.interstitialClosedEvent, [this] { InterstitialAdClosedEvent(); });
    loadFailed_ = Subscription(ads.interstitialLoadFailedEvent,
                               [this](const std::string& error) { InterstitialLoadFailedEvent(error); });
    videoOpened_ = Subscription(ads.rewardedVideoOpenedEvent, [this] { RewardedVideoAdOpenedEvent(); });
    videoClosed_ = Subscription(ads.rewardedVideoClosedEvent, [this] { RewardedVideoAdClosedEvent(); });
    rewarded_ = Subscription(ads.rewardedVideoRewardedEvent,
                             [this](const std::string& placement) { RewardedVideoAdRewardedEvent(placement); });
    // Counts each new game whatever its GameType; the payout handler sets the count back to 0.
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType) { ++playsSinceIncentivizedVideoShow; });
}

void AdManager::OnDisable() {
    // The handlers capture this, so each subscription made in OnEnable is released here; one added
    // there needs its Reset here too.
    shown_.Reset();
    closed_.Reset();
    loadFailed_.Reset();
    videoOpened_.Reset();
    videoClosed_.Reset();
    rewarded_.Reset();
    newGame_.Reset();
}

void AdManager::Start() { Services::Get().adverts().Init(androidAppKey); }

void AdManager::OnApplicationPause(bool paused) { Services::Get().adverts().SetPaused(paused); }

void AdManager::ShowRewardedVideo(FinishedVideoPlaybackDelegate callbackFunction, const std::string& placement) {
    // Stored before the service is called, so that the callback is in place whenever the payout is
    // reported. A further call replaces a callback that has not been used yet.
    finishedVideoPlaybackDelegate = std::move(callbackFunction);
    Services::Get().adverts().ShowRewardedVideo(placement);
    QZVAnalytics::TrackEvent("Show Rewarded Video", {{"Placement", placement}});
    // The cooldown counts from the request, not from the payout, so a video that never pays out
    // holds interstitials back as well.
    StampVideo();
}

bool AdManager::ShouldShowRewardedVideoAd() const {
    // With a delay of 5 this is false after 4 new games and true from the 5th on; a delay of 0
    // makes it true at once.
    return incentivizedVideoDelay == 0 || playsSinceIncentivizedVideoShow >= incentivizedVideoDelay;
}

int AdManager::SecondsSinceLastWatchedRewardedVideo() const {
    TimestampManager* stamps = OptionalSingleton<TimestampManager>();
    return stamps ? stamps->SecondsSinceStamp(kVideoStamp) : -1;
}

void AdManager::WatchRewardedVideo() { StampVideo(); }

void AdManager::ShowInterstitial(const std::string& placementName) {
    if (AdManager* ads = OptionalSingleton<AdManager>()) ads->ShowInterstitialNow(placementName);
}

bool AdManager::WithinVideoCooldown(int& seconds) {
    TimestampManager* stamps = OptionalSingleton<TimestampManager>();
    // Returns before seconds is written, so the caller's value stands when there is no stamp.
    if (!stamps || !stamps->DateTimeForTimeStamp(kVideoStamp)) return false;  // no video watched yet
    seconds = stamps->SecondsSinceStamp(kVideoStamp);
    if (seconds < 0) {
        // The clock was set back past the video: its cool-down runs again from now rather than
        // giving way at once (or holding until the clock catches up).
        if (LocalClock::Now().IsValid()) stamps->StampTime(kVideoStamp);
        // Counts as just watched, so any cooldown above 0 holds, even when the clock is not valid
        // and no new stamp was made.
        seconds = 0;
    }
    // With a cooldown of 600, 599 seconds still hold the advert back and 600 let it through; a
    // cooldown of 0 never holds.
    return seconds < interstitialCooldownAfterRewardedVideoSeconds;
}

void AdManager::ShowInterstitialNow(const std::string& placementName) {
    const int cooldown = interstitialCooldownAfterRewardedVideoSeconds;
    if (int s = 0; WithinVideoCooldown(s)) {
        QZVAnalytics::TrackEvent("Skip Ad",
                                 {{"Current Time", std::to_string(s)}, {"Cooldown Time", std::to_string(cooldown)}});
        Debugx::Log("skipping ad " + std::to_string(s) + " " + std::to_string(cooldown));
        return;
    }
    Debugx::Log("showing Interstitial");
    Services::Get().adverts().ShowInterstitial();
    QZVAnalytics::TrackEvent("Show Ad", {{"Placement", placementName}});
}

void AdManager::CacheInterstitial() {
    if (!OptionalSingleton<AdManager>()) return;
    Adverts& adverts = Services::Get().adverts();
    // Asks for a load only when none is ready, so repeated calls do not replace or reload a
    // waiting advert.
    if (!adverts.IsInterstitialReady()) adverts.LoadInterstitial();
}

bool AdManager::ShowingInterstitial() {
    AdManager* ads = OptionalSingleton<AdManager>();
    return ads && ads->showingAd;
}

bool AdManager::ShowingVideo() {
    AdManager* ads = OptionalSingleton<AdManager>();
    return ads && ads->showingRewardedVideoAd;
}

void AdManager::InterstitialAdOpenedEvent() {
    showingAd = true;
    AudioListener::volume = 0.0f;
}

void AdManager::InterstitialAdClosedEvent() {
    showingAd = false;
    AudioListener::volume = 1.0f;
    // The advert just shown is used up, so the next one is requested as soon as it closes.
    CacheInterstitial();
}

void AdManager::InterstitialLoadFailedEvent(const std::string& description) {
    QZVAnalytics::TrackEvent("Show Ad Failed", {{"Description", description}});
}

void AdManager::InterstitialInitFailedEvent(const std::string& description) {
    QZVAnalytics::TrackEvent("Init Ad Failed", {{"Description", description}, {"Kind", "Interstitial"}});
}

void AdManager::RewardedVideoAdOpenedEvent() {
    Debugx::Log("vid started");
    showingRewardedVideoAd = true;
    AudioListener::volume = 0.0f;
}

void AdManager::RewardedVideoAdClosedEvent() {
    Debugx::Log("vid ended");
    showingRewardedVideoAd = false;
    AudioListener::volume = 1.0f;
}

void AdManager::RewardedVideoAdRewardedEvent(const std::string& /*placement*/) {
    // Only a payout restarts the count; a video closed without a reward leaves it as it was.
    playsSinceIncentivizedVideoShow = 0;
    // Taken before the call: one payout grants once, and a second notification finds nothing.
    FinishedVideoPlaybackDelegate callback = std::move(finishedVideoPlaybackDelegate);
    // A moved-from std::function may still hold something, so it is emptied explicitly. Doing this
    // before the call also lets the callback start another video, whose own callback then stays
    // stored.
    finishedVideoPlaybackDelegate = nullptr;
    if (callback) callback();
    lastVideoShowTime = Time::timeSinceLevelLoad;
}

}  // namespace cs
