/*
 * Brings the in-game header and its widgets in and out as a group. Show picks widgets by what the
 * mode uses and then places the header or slides it in. Hide either switches the widgets off where
 * they are or slides the whole bar up with them still on. Both slides are offsets from
 * startLocalPos, so Start must record it before anything moves the header. Widgets are looked up
 * at each use and skipped when the scene has none.
 */
#include "ui/HeaderUI.h"

#include "foundation/Mathfx.h"
#include "modes/GameManager.h"
#include "modes/PowerupManager.h"
#include "modes/TutorialManager.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BallsLeftUI.h"
#include "ui/ChainUI.h"
#include "ui/ClockUI.h"
#include "ui/DunkBarUI.h"
#include "ui/OneShotTween.h"
#include "ui/POWManager.h"
#include "ui/PauseButton.h"
#include "ui/PowerupUI.h"
#include "ui/ScoreUI.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(HeaderUI)

namespace {
// How far above its place the header waits, in local units.
constexpr float kOutOfView = 0.75f;

// True only in a tutorial game that is unfinished or has no tutorial manager; Show then leaves the
// pause button out.
bool TutorialNeverFinished() {
    if (!GameManager::TutorialGame()) return false;
    TutorialManager* tutorial = TutorialManager::i();
    return !tutorial || !tutorial->FinishedTutorial();
}
}  // namespace

void HeaderUI::Start() {
    startLocalPos = transform()->localPosition();
    Hide(true);
}

void HeaderUI::Show(bool immediately) {
    if (UIManager* ui = UIManager::i()) ui->showHUD.Play();
    if (GameManager::ModeUsesScore())
        if (ScoreUI* score = ScoreUI::i()) score->Show();
    if (GameManager::ModeUsesClock())
        if (ClockUI* clock = ClockUI::i()) clock->Show();
    // Hidden at each show, whatever the mode; nothing in this class brings it up.
    if (BallsLeftUI* balls = BallsLeftUI::i()) balls->Hide();
    if (GameManager::ModeUsesDunkBar())
        if (DunkBarUI* dunkBar = DunkBarUI::i()) dunkBar->Show();
    if (POWManager* slot = POWManager::i()) slot->Show();
    ShowRunningPowerup();
    if (!TutorialNeverFinished())
        if (PauseButton* pause = PauseButton::i()) pause->Show();
    if (immediately)
        transform()->SetLocalPosition(startLocalPos);
    else
        StartRoutine(SlideHelper(kOutOfView, 0.0f));
    visible = true;
}

// A powerup outlives the hide at a pause or a new game (it keeps counting): its banner comes back.
void HeaderUI::ShowRunningPowerup() {
    PowerupManager* powerups = OptionalSingleton<PowerupManager>();
    const Powerup* running = powerups ? powerups->RecentlyAdded() : nullptr;
    if (!running) return;
    // A banner already up is left as it is, not started again.
    if (PowerupUI* banner = PowerupUI::i(); banner && !banner->Visible()) banner->Show(*running);
}

void HeaderUI::Hide(bool immediately) {
    // Switches the widgets off but does not move the header, so Show(true) can put it in place
    // without a slide.
    if (immediately) {
        if (ScoreUI* score = ScoreUI::i()) score->Hide();
        if (ClockUI* clock = ClockUI::i()) clock->Hide();
        if (PowerupUI* powerup = PowerupUI::i()) powerup->Hide(true);
        if (ChainUI* chain = ChainUI::i()) chain->Hide(true);
        if (DunkBarUI* dunkBar = DunkBarUI::i()) dunkBar->Hide();
        if (BallsLeftUI* balls = BallsLeftUI::i()) balls->Hide();
        if (POWManager* slot = POWManager::i()) slot->Hide();
    } else {
        StartRoutine(SlideHelper(0.0f, kOutOfView));
    }
    // Set as soon as the slide starts: Visible() tells where the header is heading, not whether it
    // is still on screen.
    visible = false;
}

// The clock, powerup and chain displays are only hidden here; the other four are also set back for
// the new game.
void HeaderUI::Reset() {
    Hide(true);
    if (DunkBarUI* dunkBar = DunkBarUI::i()) dunkBar->Reset();
    if (ScoreUI* score = ScoreUI::i()) score->NewGame();
    if (POWManager* slot = POWManager::i()) slot->Reset();
    if (BallsLeftUI* balls = BallsLeftUI::i()) balls->Reset();
}

// The same list as an immediate Hide, less the dunk bar; a widget added to one belongs in the
// other. visible keeps its value.
void HeaderUI::HideExceptDunkBar() {
    if (ScoreUI* score = ScoreUI::i()) score->Hide();
    if (ClockUI* clock = ClockUI::i()) clock->Hide();
    if (PowerupUI* powerup = PowerupUI::i()) powerup->Hide(true);
    if (ChainUI* chain = ChainUI::i()) chain->Hide(true);
    if (BallsLeftUI* balls = BallsLeftUI::i()) balls->Hide();
    if (POWManager* slot = POWManager::i()) slot->Hide();
}

// Offsets run from fromY to toY over 0.5 s: 0.75 to 0 brings the header in, 0 to 0.75 takes it
// out.
Routine HeaderUI::SlideHelper(float fromY, float toY) {
    for (float t = 0.0f; t < 0.5f; t += OneShotTween::GameStep()) {
        transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, Mathfx::Berp(fromY, toY, t / 0.5f), 0.0f));
        co_await NextFrame{};
    }
    // The last step of the loop stops short of toY, so the end is set exactly.
    transform()->SetLocalPosition(startLocalPos + Vector3(0.0f, toY, 0.0f));
}

}  // namespace cs
