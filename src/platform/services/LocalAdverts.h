#pragma once
// The advert stand-in: an interstitial or rewarded video is a full-screen card ("Advert" and a
// countdown) shown for cardSeconds of real time in a window; with cardSeconds 0 (headless) it
// opens and completes at the next Poll. Each advert is framed by applicationPauseEvent(true/false),
// as the game is paused while an advert covers it. Rewarded videos always pay out.
#include "platform/core/Object.h"
#include "platform/services/Adverts.h"

namespace cs {

class GameObject;
class TextMesh;

class LocalAdverts : public Adverts {
public:
    /// Layer of the card's camera and text, drawn over everything else.
    static constexpr int kCardLayer = 31;

    explicit LocalAdverts(double cardSeconds = 0.0);
    ~LocalAdverts() override;

    void Init(const std::string& appKey) override;
    bool IsInterstitialReady() const override { return ready_; }
    void LoadInterstitial() override { loading_ = true; }
    void ShowInterstitial() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool showing() const override { return kind_ != Kind::None; }
    void Poll(double now) override;

    bool paused() const { return paused_; }

private:
    enum class Kind { None, Interstitial, Video };
    bool Request(Kind kind);
    void Begin(double now);
    void Finish();
    void ShowCard();
    void HideCard();

    double cardSeconds_;
    Kind kind_ = Kind::None;
    bool started_ = false;
    double startedAt_ = 0.0;
    int shownCount_ = -1;
    bool ready_ = false;
    bool loading_ = false;
    bool paused_ = false;
    std::string placement_;
    Ref<GameObject> card_;
    Ref<TextMesh> cardText_;
};

}  // namespace cs
