/*
 * Plays the part of an advert service with a timed card. A show call only records the request;
 * Poll starts it, counts down and finishes it, since only Poll is given the time. One advert runs
 * at a time, and its events are raised in a fixed order between the two pause notifications.
 */
#include "platform/services/LocalAdverts.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace cs {

LocalAdverts::LocalAdverts(double cardSeconds) : cardSeconds_(cardSeconds) {}

LocalAdverts::~LocalAdverts() = default;  // the card is a world object; the world frees it

void LocalAdverts::Init(const std::string& /*appKey*/) { Log::Info("Adverts: the local stand-in shows a card"); }

bool LocalAdverts::Request(Kind kind) {
    if (kind_ != Kind::None) {
        Log::Info("An advert is already showing; the request is ignored");
        return false;
    }
    kind_ = kind;
    started_ = false;
    return true;
}

void LocalAdverts::ShowInterstitial() {
    // A refused request leaves ready_ untouched; an accepted one uses it up, though readiness is
    // not required.
    if (Request(Kind::Interstitial)) ready_ = false;
}

void LocalAdverts::ShowRewardedVideo(const std::string& placement) {
    if (Request(Kind::Video)) placement_ = placement;
}

void LocalAdverts::Begin(double now) {
    started_ = true;
    startedAt_ = now;
    // Matches no countdown value, so the first Poll always sets the text.
    shownCount_ = -1;
    applicationPauseEvent.Raise(true);
    if (kind_ == Kind::Interstitial)
        interstitialShownEvent.Raise();
    else
        rewardedVideoOpenedEvent.Raise();
    if (cardSeconds_ > 0.0) ShowCard();
}

void LocalAdverts::Finish() {
    HideCard();
    const Kind kind = kind_;
    // Cleared before the events, so showing() is already false in the handlers and they can
    // request the next advert.
    kind_ = Kind::None;
    if (kind == Kind::Interstitial) {
        interstitialClosedEvent.Raise();
    } else {
        // The reward comes before the closing, so a close handler can already know that the video
        // paid out.
        rewardedVideoRewardedEvent.Raise(placement_);
        rewardedVideoClosedEvent.Raise();
    }
    applicationPauseEvent.Raise(false);
}

void LocalAdverts::Poll(double now) {
    // A load requested since the last Poll is completed here.
    if (loading_) {
        loading_ = false;
        ready_ = true;
    }
    if (kind_ == Kind::None) return;
    if (!started_) Begin(now);
    // With 3 seconds started at 10.0, the card shows 3 at first, 2 at 11.5 (1.5 left, rounded up),
    // and finishes at 13.0. With 0 seconds it begins and finishes in the same Poll.
    const double left = cardSeconds_ - (now - startedAt_);
    if (left <= 0.0) return Finish();
    const int shown = static_cast<int>(std::ceil(left));
    if (shown != shownCount_ && cardText_) {
        shownCount_ = shown;
        cardText_->SetText("Advert\n" + std::to_string(shown));
    }
}

void LocalAdverts::ShowCard() {
    // Without an engine there is no card, but the advert still runs its time and raises its
    // events.
    if (!Engine::HasCurrent()) return;
    Engine& world = Engine::Current();
    // Far below the court, on a layer of its own, drawn by a camera that clears the whole screen last.
    const Vector3 at{0.0f, -5000.0f, 0.0f};
    GameObject* root = world.CreateObject("Advert Card", world.keptScene());
    root->SetLayer(kCardLayer);
    root->transform()->SetPosition(at + Vector3{0.0f, 0.0f, -10.0f});
    auto* cam = root->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->depth = 1000.0f;
    cam->cullingMask = 1 << kCardLayer;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.08f, 0.08f, 0.1f, 1.0f};
    GameObject* label = world.CreateObject("Advert Text", world.keptScene());
    label->SetLayer(kCardLayer);
    label->transform()->SetParent(root->transform(), false);
    // Undoes the camera's offset of -10, which puts the text at the chosen spot, 10 units in front
    // of the camera.
    label->transform()->SetLocalPosition(Vector3{0.0f, 0.0f, 10.0f});
    auto* text = label->AddComponent<TextMesh>();
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);
    text->SetCharacterSize(0.25f);
    card_ = Ref<GameObject>(root);
    cardText_ = Ref<TextMesh>(text);
}

// Also runs when no card was made; the label is a child of the card, so only the root is destroyed
// here.
void LocalAdverts::HideCard() {
    if (GameObject* card = card_.get()) Destroy(card);
    card_.Reset();
    cardText_.Reset();
}

}  // namespace cs
