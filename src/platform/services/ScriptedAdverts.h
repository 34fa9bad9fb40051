#pragma once
// Adverts for tests: records every call; loads can fail with a scripted error, rewarded videos can
// be closed without paying out, and an advert can stay open until Close.
#include <vector>

#include "platform/services/Adverts.h"

namespace cs {

class ScriptedAdverts : public Adverts {
public:
    std::string loadError;   ///< non-empty: every load fails with this description
    bool payOut = true;      ///< rewarded videos pay out before they close
    bool autoClose = true;   ///< an advert closes at the Poll that opens it; else at the Poll after Close
    std::vector<std::string> initKeys;
    std::vector<std::string> videoPlacements;
    std::vector<bool> pauses;
    int interstitialsShown = 0;
    int loads = 0;

    void Init(const std::string& appKey) override { initKeys.push_back(appKey); }
    bool IsInterstitialReady() const override { return ready_; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void SetPaused(bool paused) override { pauses.push_back(paused); }
    bool showing() const override { return kind_ != 0; }
    void Poll(double now) override;
    /// Ends the open advert at the next Poll.
    void Close() { closeRequested_ = true; }

private:
    int kind_ = 0;  ///< 0 none, 1 interstitial, 2 video
    bool opened_ = false;
    bool closeRequested_ = false;
    bool ready_ = false;
    bool loadPending_ = false;
    std::string placement_;
};

}  // namespace cs
