/*
 * Drives the search banner from events: connectingEvent shows it, while leaving, the main menu or
 * a new game hides it. Show and the HideHelper routine share visible and hiding_, and visible
 * stays true until the slide out has ended, so hiding_ tells a leaving banner from a standing one.
 */
#include "online/ConnectingUI.h"

#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/SlideIn.h"
#include "ui/SlideOut.h"

namespace cs {

CS_REGISTER_COMPONENT(ConnectingUI)

namespace {
constexpr float kSlideSeconds = 0.4f;
const Vector3 kSlideOffset{0, 0.6f, 0};
}  // namespace

void ConnectingUI::Describe(Fields<ConnectingUI>& f) { f.Add("mainText", &ConnectingUI::mainText); }

void ConnectingUI::Awake() {
    // Taken before any slide moves the banner, because Show returns to this position each time.
    startPos = transform()->position();
    Utilityx::SetVisibility(transform(), false);
    visible = false;
}

void ConnectingUI::OnEnable() { Listen(); }

void ConnectingUI::OnDisable() {
    connecting_.Reset();
    leave_.Reset();
    mainMenu_.Reset();
    newGame_.Reset();
}

void ConnectingUI::Listen() {
    // A banner sliding out counts as gone here, so a search that follows a reset shows again.
    connecting_ = Subscription(MultiplayerManager::connectingEvent, [this] {
        if (!visible || hiding_) Show("SEARCHING FOR PLAYERS...");
    });
    auto hideWhenVisible = [this] {
        if (visible) Hide();
    };
    leave_ = Subscription(MultiplayerManager::leaveEvent, hideWhenVisible);
    mainMenu_ = Subscription(TitleManager::mainMenuShownEvent, hideWhenVisible);
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType) {
        if (visible) Hide();
    });
}

void ConnectingUI::Show(const std::string& message) {
    // A slide out in progress would hide the banner again at its end: it gives way to the new show.
    StopRoutine("HideHelper");
    hiding_ = false;
    if (SlideOut* out = gameObject()->GetComponent<SlideOut>()) DestroyImmediate(out);
    if (TextMesh* label = mainText.get()) label->SetText(message);
    Utilityx::SetVisibility(transform(), true);
    visible = true;
    // An interrupted slide may have left the banner off its place, so it is put back before the
    // slide in starts.
    transform()->SetPosition(startPos);
    SlideIn::SlideInTransform(transform(), kSlideSeconds, kSlideOffset);
}

void ConnectingUI::Hide() {
    // A repeated Hide drops the running routine and starts the wait anew, so only one HideHelper
    // is at work.
    StopRoutine("HideHelper");
    StartRoutine("HideHelper", HideHelper());
}

Routine ConnectingUI::HideHelper() {
    hiding_ = true;
    SlideOut::SlideOutTransform(transform(), kSlideSeconds, kSlideOffset);
    // Waits exactly as long as the slide takes, so the banner is not made invisible in the middle
    // of its movement.
    co_await WaitForSeconds(kSlideSeconds);
    Utilityx::SetVisibility(transform(), false);
    visible = false;
    hiding_ = false;
}

}  // namespace cs
