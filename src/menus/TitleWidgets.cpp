/*
 * Shows and hides the main menu's renderers and buttons as one group, and runs a reward box that
 * pays out after a video and then locks for a cooldown. The lock is worked out from a stored time
 * stamp, not a running timer: Show sets the box from it, Update counts down and unlocks, and the
 * video callback renews it. A press leads to the video directly, or through a dialog the first
 * time. Awake has to collect the children before Show or Hide can reach them.
 */
#include "menus/TitleWidgets.h"

#include "foundation/CloudPrefs.h"
#include "foundation/TimestampManager.h"
#include "menus/RewardScreen.h"
#include "online/AdManager.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(TitleWidgets)

namespace {
constexpr const char* kStamp = "LastWatchedRewardedTitleVideo";
constexpr const char* kAsked = "ShownTitleRewardBoxDialog";
constexpr const char* kPlacement = "TitleRewardBox";

void TitleButtonSound() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
}
}  // namespace

void TitleWidgets::Describe(Fields<TitleWidgets>& f) {
    f.Add("rewardButton", &TitleWidgets::rewardButton)
        .Add("rewardTimeLeft", &TitleWidgets::rewardTimeLeft)
        .Add("rewardedVideoCooldownSeconds", &TitleWidgets::rewardedVideoCooldownSeconds)
        .Within(0, 86400);
}

void TitleWidgets::Messages(MessageMap<TitleWidgets>& m) {
    // Dialog buttons reach their handlers through these strings, so a renamed entry must also
    // change in WatchVideoPressed.
    m.On<&TitleWidgets::WatchVideoPressed>("WatchVideoPressed")
        .On<&TitleWidgets::WatchVideoEvent>("WatchVideoEvent")
        .On<&TitleWidgets::CloseDialogEvent>("CloseDialogEvent");
}

void TitleWidgets::Awake() {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) childRenderers.push_back(r);
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(true)) childButtons.push_back(b);
    Hide();
}

int TitleWidgets::SecondsSinceVideo() const {
    TimestampManager* stamps = OptionalSingleton<TimestampManager>();
    // A missing manager gives -1, which BoxOpen takes as open, so the box is then not locked.
    return stamps ? stamps->SecondsSinceStamp(kStamp) : -1;
}

// A clock set back before the stamp keeps the box locked until it passes the stamp again.
bool TitleWidgets::BoxOpen(int s) const { return s == -1 || s > rewardedVideoCooldownSeconds; }

void TitleWidgets::Show() {
    for (const Ref<Renderer>& r : childRenderers)
        if (r) r->SetEnabled(true);
    for (const Ref<UIButton>& b : childButtons)
        if (b) b->Show();
    ::cs::SendMessage(gameObject(), "ShowScreen", {}, SendMessageOptions::DontRequireReceiver);
    // The limit is strict: with a cooldown of 3600, the box is still locked at 3600 seconds and
    // opens at 3601.
    const bool open = BoxOpen(SecondsSinceVideo());
    if (UIButton* box = rewardButton.get()) box->SetAcceptsInput(open);
    if (TextMesh* label = rewardTimeLeft.get()) label->gameObject()->SetActive(!open);
    // No remaining time equals -1, so the next locked Update is sure to write the label.
    shownSeconds_ = -1;
    visible = true;
}

void TitleWidgets::Hide() {
    // Only rendering is switched off here; the objects stay active, so an active countdown label
    // keeps Update working while the menu is hidden.
    for (const Ref<Renderer>& r : childRenderers)
        if (r) r->SetEnabled(false);
    for (const Ref<UIButton>& b : childButtons)
        if (b) b->Hide(true);
    ::cs::SendMessage(gameObject(), "HideScreen", {}, SendMessageOptions::DontRequireReceiver);
    visible = false;
}

void TitleWidgets::Update() {
    TextMesh* label = rewardTimeLeft.get();
    // The label's active state doubles as the locked flag, which spares the clock lookup while the
    // box is open.
    if (!label || !label->gameObject()->activeInHierarchy()) return;
    const int s = SecondsSinceVideo();
    if (BoxOpen(s)) {
        if (UIButton* box = rewardButton.get()) box->SetAcceptsInput(true);
        label->gameObject()->SetActive(false);
        return;
    }
    // Past the BoxOpen test the result cannot be negative; it reaches 0 in the last locked second.
    const int left = rewardedVideoCooldownSeconds - s;
    if (left == shownSeconds_) return;  // the text changes once a second
    shownSeconds_ = left;
    label->SetText(TimeString(left));
}

std::string TitleWidgets::TimeString(int seconds) {
    // Minutes are not split into hours and seconds are not padded: 3725 gives "62m 5s".
    const int minutes = seconds / 60;
    return std::to_string(minutes) + "m " + std::to_string(seconds - 60 * minutes) + "s";
}

void TitleWidgets::WatchVideoPressed(UIButton*) {
    if (CloudPrefs::GetInt(kAsked, 0) != 0) {
        WatchVideo();
        return;
    }
    DialogManager* dialogs = OptionalSingleton<DialogManager>();
    Dialog* dialog = dialogs ? dialogs->ShowTwoButtonDialog("Scratch Reward",
                                                            "Would you like to watch a video to get scratch rewards?",
                                                            "Watch Video", "No Thanks")
                             : nullptr;
    if (dialog) {
        dialog->SetEvent("Button 1", gameObject(), "WatchVideoEvent");
        dialog->SetEvent("Cancel Button", gameObject(), "CloseDialogEvent");
    }
    // Set when asking rather than on the answer, so after "No Thanks" the next press goes straight
    // to the video.
    CloudPrefs::SetInt(kAsked, 1);
}

void TitleWidgets::WatchVideoEvent(Dialog* dialog) {
    TitleButtonSound();
    if (dialog) dialog->Close();
    WatchVideo();
}

void TitleWidgets::CloseDialogEvent(Dialog* dialog) {
    TitleButtonSound();
    if (dialog) dialog->Close();
}

void TitleWidgets::WatchVideo() {
    TitleButtonSound();
    // The advert rules hold the callback and use it once, when the video pays out.
    AdManager* ads = OptionalSingleton<AdManager>();
    if (!ads) return;
    ads->ShowRewardedVideo(
        [self = Ref<TitleWidgets>(this)] {
            if (TitleWidgets* widgets = self.get()) widgets->finishedVideoCallback();
        },
        kPlacement);
}

void TitleWidgets::finishedVideoCallback() {
    if (CoinUI* coins = ::cs::FindObjectOfType<CoinUI>()) coins->Show();
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>()) reward->Show();
    if (UIButton* box = rewardButton.get()) box->SetAcceptsInput(false);
    if (TextMesh* label = rewardTimeLeft.get()) label->gameObject()->SetActive(true);
    shownSeconds_ = -1;
    // This restarts the cooldown; without it, the next Update would find the old stamp expired and
    // unlock the box again.
    if (TimestampManager* stamps = OptionalSingleton<TimestampManager>()) stamps->StampTime(kStamp);
}

}  // namespace cs
