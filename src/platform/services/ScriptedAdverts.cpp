/*
 * Records advert requests and plays their outcomes back from Poll, so callers get events after the
 * call that caused them; one advert at a time opens, raises a pause, and closes.
 */
#include "platform/services/ScriptedAdverts.h"

namespace cs {

void ScriptedAdverts::LoadInterstitial() {
    ++loads;
    loadPending_ = true;
}

void ScriptedAdverts::ShowInterstitial() {
    if (kind_) return;
    ++interstitialsShown;
    kind_ = 1;
    ready_ = false;
    opened_ = false;
    closeRequested_ = false;
}

void ScriptedAdverts::ShowRewardedVideo(const std::string& placement) {
    if (kind_) return;
    videoPlacements.push_back(placement);
    placement_ = placement;
    kind_ = 2;
    opened_ = false;
    closeRequested_ = false;
}

void ScriptedAdverts::Poll(double /*now*/) {
    // Several loads before one Poll share a single outcome; a failed load leaves ready_ unchanged.
    if (loadPending_) {
        loadPending_ = false;
        if (loadError.empty())
            ready_ = true;
        else
            interstitialLoadFailedEvent.Raise(loadError);
    }
    if (!kind_) return;
    if (!opened_) {
        opened_ = true;
        applicationPauseEvent.Raise(true);
        kind_ == 1 ? interstitialShownEvent.Raise() : rewardedVideoOpenedEvent.Raise();
        if (!autoClose) return;
    } else if (!closeRequested_) {
        return;
    }
    const int kind = kind_;
    // Cleared before the events, so a handler can show another advert, which opens at the next
    // Poll.
    kind_ = 0;
    if (kind == 1) {
        interstitialClosedEvent.Raise();
    } else {
        if (payOut) rewardedVideoRewardedEvent.Raise(placement_);
        rewardedVideoClosedEvent.Raise();
    }
    applicationPauseEvent.Raise(false);
}

}  // namespace cs
