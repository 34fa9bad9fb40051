/*
 * Drives a scratch-card prize window from sliding in to paying out. Show resets the flags and
 * starts ShowHelper, which places the prizes and then waits first for hasScratched, set by
 * Finished, and then for continuePressed, set by ContinuePressed. After that it animates the
 * prize, lets the coin count run out and hides the screen. Finished matches a card to its prize by
 * list index, so the order of scratchOffItems and rewardTransforms matters.
 */
#include "menus/RewardScreen.h"

#include <algorithm>
#include <string>

#include "foundation/Vector3x.h"
#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/ScratchOffItem.h"
#include "menus/ScratchReward.h"
#include "modes/GameManager.h"
#include "platform/content/Register.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "players/CharacterManager.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"
#include "simulation/OptionalSingleton.h"
#include "ui/DialogManager.h"
#include "ui/RotateIn.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(RewardScreen)

namespace {
/// The middle of what the reward draws (its renderers' world bounds), or its own position.
Vector3 DrawnMiddle(ScratchReward* reward) {
    // The first enabled renderer replaces the default box; growing that box instead would pull its
    // own starting point into the result.
    bool any = false;
    Bounds all;
    for (Renderer* r : reward->gameObject()->GetComponentsInChildren<Renderer>()) {
        if (!r->enabled()) continue;
        if (any)
            all.Encapsulate(r->bounds());
        else
            all = r->bounds();
        any = true;
    }
    return any ? all.center : reward->transform()->position();
}
}  // namespace

void RewardScreen::Describe(Fields<RewardScreen>& f) {
    f.Add("continueButton", &RewardScreen::continueButton)
        .Add("presentWinningsClip", &RewardScreen::presentWinningsClip)
        .Add("scratchOffItems", &RewardScreen::scratchOffItems)
        .Add("rewardTransforms", &RewardScreen::rewardTransforms)
        .Add("coinReward", &RewardScreen::coinReward)
        .Add("coinRewardHigh", &RewardScreen::coinRewardHigh)
        .Add("teamReward", &RewardScreen::teamReward)
        .Add("dunkReward", &RewardScreen::dunkReward)
        .Add("ballReward", &RewardScreen::ballReward)
        .Add("shoeReward", &RewardScreen::shoeReward)
        .Add("windowTransform", &RewardScreen::windowTransform)
        .Add("slideInCurve", &RewardScreen::slideInCurve)
        .Add("inputBlocker", &RewardScreen::inputBlocker);
}

void RewardScreen::Messages(MessageMap<RewardScreen>& m) { m.On<&RewardScreen::ContinuePressed>("ContinuePressed"); }

void RewardScreen::Awake() {
    // The resting place is read before any slide moves the window; SlideInTransform and ShowHelper
    // both bring the window back to it.
    if (Transform* window = windowTransform.get()) windowPos = window->localPosition();
    Hide();
}

// The screen's own blocker and the game camera's switch together. Either may be missing.
void RewardScreen::SetBlockers(bool on) {
    if (Collider* blocker = inputBlocker.get()) blocker->SetEnabled(on);
    if (GameCamera* camera = OptionalSingleton<GameCamera>())
        if (Collider* blocker = camera->inputBlocker.get()) blocker->SetEnabled(on);
}

RoutineHandle RewardScreen::Show() {
    // The flags are cleared before ShowHelper starts, because one left true from the last showing
    // would let it run straight through its waits.
    choosenItem = nullptr;
    hasScratched = false;
    visible = true;
    continuePressed = false;

    Utilityx::SetVisibility(transform(), true);
    if (DialogManager* dialogs = OptionalSingleton<DialogManager>()) {
        dialogs->dialogVisible = true;
        dialogs->modalPanel = transform();
    }
    SetBlockers(true);

    if (Transform* window = windowTransform.get()) {
        // The slide takes the same 1.2 s that ShowHelper waits before it places the prizes.
        StartRoutine("SlideInTransform", SlideInTransform(1.2f, {0.0f, 4.0f, 0.0f}));
        RotateIn::RotateInTransform(window, 0.9f, {0.0f, 0.0f, 5.0f});
    }
    for (const Ref<ScratchOffItem>& card : scratchOffItems)
        if (ScratchOffItem* c = card.get()) c->Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialogSliding.Play();
    // Continue stays hidden until Finished has accepted a scratched card.
    if (UIButton* button = continueButton.get()) button->Hide(true);
    return StartRoutine("ShowHelper", ShowHelper(1.2f));
}

Routine RewardScreen::SlideInTransform(float length, Vector3 startOffset) {
    Transform* window = windowTransform.get();
    if (!window) co_return;
    for (float elapsed = 0.0f; elapsed < length; elapsed += Utilityx::DeltaTime()) {
        // The curve gives the share of the way covered. From an offset of 4, a curve value of 0.25
        // leaves the window 4 * (1 - 0.25) = 3 above its place.
        window->SetLocalPosition(windowPos + startOffset * (1.0f - slideInCurve.Evaluate(elapsed / length)));
        co_await NextFrame{};
    }
    window->SetLocalPosition(windowPos);
}

ScratchReward* RewardScreen::TemplateFor(const cs::PossibleReward& reward) const {
    switch (reward.type) {
        // 999 coins use the ordinary coin prize, 1000 and more the high one.
        case ScratchRewardType::Coins: return (reward.number < 1000 ? coinReward : coinRewardHigh).get();
        case ScratchRewardType::Dunk: return dunkReward.get();
        case ScratchRewardType::Team: return teamReward.get();
        case ScratchRewardType::Shoes: return shoeReward.get();
        case ScratchRewardType::Ball: return ballReward.get();
    }
    Log::Error("Error, no reward of type: " + std::to_string(static_cast<int>(reward.type)));
    return nullptr;
}

void RewardScreen::PlaceRewards(bool online) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    for (const Ref<Transform>& slot : rewardTransforms) {
        // Without a catalogue the default prize is used, which is 0 coins and so the ordinary coin
        // template.
        const cs::PossibleReward drawn = catalogue ? catalogue->PossibleReward(online) : cs::PossibleReward{};
        ScratchReward* tmpl = TemplateFor(drawn);
        ScratchReward* reward = tmpl ? Instantiate(tmpl) : nullptr;
        if (!reward) continue;
        // false keeps the template's local values instead of its world pose. Position and rotation
        // are then zeroed, so the prize sits on its slot with its own local scale.
        reward->transform()->SetParent(slot.get(), false);
        reward->transform()->SetLocalPosition({0, 0, 0});
        reward->transform()->SetLocalRotation(Quaternion::identity());
        reward->Set(drawn.number);
        possibleRewards.push_back(reward);
    }
}

Routine RewardScreen::ShowHelper(float waitTime) {
    const bool online = GameManager::Exists() && GameManager::MultiplayerGame();
    // Real-time waits go on even while the game's time scale is 0.
    co_await WaitForSecondsRealtime(waitTime);
    // The slide counts its own time and may still be short of its end here, so the window is set
    // in place before the prizes go in.
    if (Transform* window = windowTransform.get()) window->SetLocalPosition(windowPos);
    PlaceRewards(online);
    co_await WaitUntil([this] { return hasScratched; });
    co_await WaitUntil([this] { return continuePressed; });
    // Awaited, so that Give() at the end of the animation has run before the coins are checked.
    co_await StartRoutine("AnimateWinnings", AnimateWinnings(scratchReward));
    // The coins are tested 0.2 s after Give(), so a count that starts slightly late is still
    // waited for. With no count running, the screen stays up 0.2 + 1.5 = 1.7 s after the
    // animation.
    co_await WaitForSecondsRealtime(0.2f);
    co_await WaitWhile([] {
        CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
        return coins && coins->CoinsAreUpdating();
    });
    co_await WaitForSecondsRealtime(1.5f);
    Hide();
}

Routine RewardScreen::AnimateWinnings(Ref<ScratchReward> reward) {
    if (AudioManager* audio = OptionalSingleton<AudioManager>())
        audio->PlayClipAtPosition(presentWinningsClip, transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
    if (!reward) co_return;
    const Vector3 start = reward->transform()->localScale();
    // It grows about the middle of what it draws, which may lie off its own origin (the shoes stand
    // well in front of theirs): that middle stays put in the card.
    const Vector3 middle = DrawnMiddle(reward.get());
    // The middle is kept as a point in the prize's own space, so it can be found again after each
    // change of scale.
    const Vector3 pivot = reward->transform()->InverseTransformPoint(middle);
    for (float elapsed = 0.0f; elapsed < 1.6f; elapsed += Time::deltaTime) {
        // The prize can be destroyed between frames, for instance by Hide, so the reference is
        // tested again before each use.
        if (!reward) co_return;
        Transform* t = reward->transform();
        t->SetLocalScale(Vector3x::Hermite(start, start * 1.4f, elapsed / 1.6f));
        // Moves the prize back by as much as scaling shifted its middle. With the origin at 0 and
        // the middle at 2, a scale of 1.4 carries the middle to 2.8, so the origin goes to 0 + 2 -
        // 2.8 = -0.8 and the middle is at 2 again.
        t->SetPosition(t->position() + middle - t->TransformPoint(pivot));
        co_await NextFrame{};
    }
    if (ScratchReward* r = reward.get()) r->Give();
}

void RewardScreen::Hide() {
    // The dialog state is released only if this screen was up, so the Hide in Awake does not clear
    // what another dialog has set.
    if (visible)
        if (DialogManager* dialogs = OptionalSingleton<DialogManager>()) {
            dialogs->dialogVisible = false;
            dialogs->modalPanel = nullptr;
        }
    Utilityx::SetVisibility(transform(), false);
    visible = false;
    // The prizes are copies made by PlaceRewards for this showing, so their objects are destroyed
    // here before the list is cleared.
    for (const Ref<ScratchReward>& reward : possibleRewards)
        if (ScratchReward* r = reward.get()) Destroy(r->gameObject());
    for (const Ref<ScratchOffItem>& card : scratchOffItems) {
        if (ScratchOffItem* c = card.get()) {
            c->Hide(true);
            if (c->audioSource) c->audioSource->Stop();
        }
    }
    SetBlockers(false);
    possibleRewards.clear();
}

void RewardScreen::Finished(ScratchOffItem* so) {
    // Only the first accepted card counts; later ones change nothing.
    if (hasScratched) return;
    const auto at = std::find_if(scratchOffItems.begin(), scratchOffItems.end(),
                                 [so](const Ref<ScratchOffItem>& card) { return card.get() == so; });
    const size_t index = static_cast<size_t>(at - scratchOffItems.begin());
    if (at == scratchOffItems.end() || index >= possibleRewards.size()) return;  // rewards not placed yet
    choosenItem = so;
    hasScratched = true;
    if (UIButton* button = continueButton.get()) button->Show();
    // The card at index 2 wins possibleRewards[2], the third prize placed.
    scratchReward = possibleRewards[index];
    // Won once its card is scratched: a quit before continue keeps it. Continue shows it and counts it up.
    if (ScratchReward* won = scratchReward.get()) won->Save();
}

// Leaves the given card alone and disables the rest; with null, every card is disabled.
void RewardScreen::DisableOthers(ScratchOffItem* so) {
    for (const Ref<ScratchOffItem>& card : scratchOffItems)
        if (ScratchOffItem* c = card.get(); c && c != so) c->Disable();
}

void RewardScreen::ContinuePressed() {
    // ShowHelper picks this flag up at its second wait and starts the winnings animation. Hiding
    // the button below keeps it from being pressed again meanwhile.
    continuePressed = true;
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (ScratchOffItem* card = choosenItem.get()) card->HidePlane();
    if (UIButton* button = continueButton.get()) button->Hide(true);
}

}  // namespace cs
