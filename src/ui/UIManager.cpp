/*
 * Switches the in-game HUD as one set around scores and dunks, plays the interface clicks and runs
 * the waits at a game's end. Score and dunk events arrive through subscriptions held while the
 * manager is enabled. An offline dunk in an active game takes the HUD away through HideForDunk,
 * and its end brings it back through ShowControls; the flag visible follows that and decides
 * whether a score may show a run. SaveLevelProgress has to come before EndGame, whose sequence
 * shows the level fill. Widgets are looked up at each call and skipped when absent.
 */
#include "ui/UIManager.h"

#include "menus/LevelingScreen.h"
#include "menus/MissionLevelCompletedUI.h"
#include "menus/MissionsScreen.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/CameraUtilities.h"
#include "presentation/GameCamera.h"
#include "presentation/Vignette.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/ChainUI.h"
#include "ui/CoinUI.h"
#include "ui/HeaderUI.h"
#include "ui/POWManager.h"
#include "ui/PauseButton.h"
#include "ui/ShootingUI.h"

namespace cs {

CS_REGISTER_COMPONENT(UIManager)

void UIManager::Describe(Fields<UIManager>& f) {
    // The coin source and the visible flag are left out: Awake builds the one, and the HUD calls
    // set the other.
    f.Add("mainButtonCrumb", &UIManager::mainButtonCrumb)
        .Add("altButtonCrumb", &UIManager::altButtonCrumb)
        .Add("backButtonCrumb", &UIManager::backButtonCrumb)
        .Add("swipeCrumb", &UIManager::swipeCrumb)
        .Add("swipeAltCrumb", &UIManager::swipeAltCrumb)
        .Add("buyCrumb", &UIManager::buyCrumb)
        .Add("startGame", &UIManager::startGame)
        .Add("showHUD", &UIManager::showHUD)
        .Add("showDialog", &UIManager::showDialog)
        .Add("showDialogSliding", &UIManager::showDialogSliding)
        .Add("showMainMenu", &UIManager::showMainMenu)
        .Add("showArcadeMenu", &UIManager::showArcadeMenu)
        .Add("showShop", &UIManager::showShop)
        .Add("storeSelectTeam", &UIManager::storeSelectTeam)
        .Add("storeSelectBall", &UIManager::storeSelectBall)
        .Add("storeSelectShoe", &UIManager::storeSelectShoe)
        .Add("storeSelectDunk", &UIManager::storeSelectDunk)
        .Add("storeSwitchTeammate", &UIManager::storeSwitchTeammate)
        .Add("storeShowInfo", &UIManager::storeShowInfo)
        .Add("storeHideInfo", &UIManager::storeHideInfo).Optional()  // nothing plays it
        .Add("storeBuyCoins", &UIManager::storeBuyCoins)
        .Add("countCoinsClip", &UIManager::countCoinsClip);
}

void UIManager::Awake() {
    GameObject* counter = GameObject::Create("Coin Counter");
    DontDestroyOnLoad(counter);
    AudioSource* source = counter->AddComponent<AudioSource>();
    // Silent until something starts it; looping lets the one clip last as long as the count does.
    source->playOnAwake = false;
    source->clip = countCoinsClip;
    source->loop = true;
    countCoinsSource = source;
    counter->transform()->SetParent(transform());
}

void UIManager::OnEnable() {
    SingletonScript<UIManager>::OnEnable();
    // The handlers capture this, so the subscriptions must not outlive the enabled manager;
    // OnDisable drops them before the base class does its own part.
    scoreSubscription_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball* b, int points, ShotType t) {
        OnScore(p, b, points, t);
    });
    dunkStartSubscription_ = Subscription(DunkManager::dunkStartEvent, [this](Player* p) { OnDunkStart(p); });
    dunkEndSubscription_ = Subscription(DunkManager::dunkEndEvent, [this](Player* p) { OnDunkEnd(p); });
}

void UIManager::OnDisable() {
    scoreSubscription_.Reset();
    dunkStartSubscription_.Reset();
    dunkEndSubscription_.Reset();
    SingletonScript<UIManager>::OnDisable();
}

void UIManager::PlaySound(UISound sound) {
    switch (sound) {
        case UISound::MainButton:
        case UISound::Switch:
            mainButtonCrumb.Play();
            break;
        case UISound::AltButton:
            altButtonCrumb.Play();
            break;
        case UISound::Swipe:
            swipeCrumb.Play();
            break;
        case UISound::SwipeAlt:
            swipeAltCrumb.Play();
            break;
    }
}

// Leaves visible as it is: the controls come up with ShowControls.
void UIManager::NewGame(bool /*firstGame*/) {
    if (CoinUI* coins = CoinUI::i()) coins->Hide();
    if (Vignette* vignette = Vignette::i()) vignette->Hide();
    if (HeaderUI* header = HeaderUI::i()) header->Reset();
}

void UIManager::ShowControls() {
    MissionsScreen* missions = MissionsScreen::i();
    MissionLevelCompletedUI* levelDone = MissionLevelCompletedUI::i();
    // Leaves before anything is touched, visible included, so the HUD does not come up over either
    // screen.
    if ((missions && missions->Visible()) || (levelDone && levelDone->Visible())) return;
    const GameType type = GameState::i()->GameType;
    // This mode sets its own controls. Without its manager the shared controller is still left
    // alone, since the else belongs to the test of the type.
    if (type == GameType::AroundTheWorldMP) {
        if (AroundTheWorldGameManager* mode = AroundTheWorldGameManager::i()) mode->UpdateControls();
    } else if (Controller* controller = Controller::i()) {
        // Worked cases: Arcade can steal even before the game is active but block only once it is;
        // Practice can taunt at once, block when active and never steal; Hotspots can only taunt.
        controller->canSteal = type == GameType::Arcade;
        controller->canBlock = GameState::i()->GameActive &&
                               (type == GameType::Arcade || type == GameType::ArcadeOneOnOne || type == GameType::Practice);
        controller->canTaunt = type == GameType::Hotspots || type == GameType::HotspotsMP ||
                               type == GameType::AroundTheWorldMP || type == GameType::ShootoutMP ||
                               type == GameType::Practice;
        controller->Show(false);
    }
    // The slot and the header are shown only when hidden, so a call while they are up, as after an
    // online dunk, leaves them alone.
    if (POWManager* slot = POWManager::i(); slot && !slot->Visible()) slot->Show();
    if (HeaderUI* header = HeaderUI::i(); header && !header->Visible()) header->Show(false);
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ShowPracticeButtons(true);
    visible = true;
}

void UIManager::ShowHeader() {
    if (HeaderUI* header = HeaderUI::i()) header->Show(false);
}

// The vignette is not part of the set, which lets OnDunkStart show it and then clear the HUD
// around it.
void UIManager::HideAll() {
    if (PauseButton* pause = PauseButton::i()) pause->Hide(true);
    if (CoinUI* coins = CoinUI::i()) coins->Hide();
    if (HeaderUI* header = HeaderUI::i()) header->Hide(true);
    if (Controller* controller = Controller::i()) controller->Hide(true);
    if (POWManager* slot = POWManager::i()) slot->Hide();
    if (ShootingUI* box = ShootingUI::i()) box->Hide();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->ShowPracticeButtons(false);
    visible = false;
}

void UIManager::HideForDunk() {
    if (!GameState::MultiplayerGame()) {
        HideAll();
        return;
    }
    // Online play goes on around the dunk, so visible stays true here and OnScore keeps reacting.
    if (Controller* controller = Controller::i()) controller->Hide(true);
}

void UIManager::OnScore(Player* player, Ball*, int, ShotType shotType) {
    if (!visible || !player || player->computerControlled) return;
    // A run of made shots: points would call one 10-point Hotspots basket a run.
    const int run = player->shotsInARow;
    // Runs of 10, 15 and 20 pass; 5 is stopped by the lower bound and 12 by the remainder. A
    // basket other than a jump shot shows nothing, whatever the run.
    if (shotType != ShotType::Jump || run <= 5 || run % 5 != 0) return;
    // Another human player's run passes the tests above and stops here.
    if (player != GameState::i()->MainPlayer().get()) return;
    if (ChainUI* chain = ChainUI::i()) chain->Show(player, player->shotsInARow);
}

bool UIManager::DunkConcernsHud(Player* player) {
    GameState* state = GameState::i();
    // In an active offline game a computer player's dunk counts as well, and so does a null
    // player. Online, or with no game active, only the main player's own dunk does, and null is
    // refused.
    return (state->GameActive && !GameState::MultiplayerGame()) || (player && player == state->MainPlayer().get());
}

void UIManager::OnDunkStart(Player* player) {
    if (!DunkConcernsHud(player)) return;
    // With no game active, the main player's dunk gets just the slow-motion cue and the zoom;
    // vignette and HUD stay as they are.
    if (GameState::i()->GameActive) {
        if (Vignette* vignette = Vignette::i()) vignette->Show(0);
        HideForDunk();
    }
    if (CharacterManager* catalogue = CharacterManager::i()) catalogue->slowMoCrumb.Play();
    if (GameCamera* camera = GameCamera::i()) CameraUtilities::ZoomCamera(camera->FOVForMode(), 40.0f, 0.8f);
}

void UIManager::OnDunkEnd(Player* player) {
    if (!DunkConcernsHud(player)) return;
    if (GameCamera* camera = GameCamera::i()) {
        Camera* main = Camera::main();
        // Zooms out from the view the camera has now, so a dunk that ends before the zoom in is
        // complete does not jump. With no main camera it starts from the mode's own view.
        CameraUtilities::ZoomCamera(main ? main->fieldOfView : camera->FOVForMode(), camera->FOVForMode(), 0.6f);
    }
    if (!GameState::i()->GameActive) return;
    if (Vignette* vignette = Vignette::i()) vignette->Hide();
    CourtManager* court = CourtManager::i();
    // A dunk that lands after play has stopped must not bring the controls back.
    if (court && court->GameOn()) ShowControls();
}

RoutineHandle UIManager::EndGame() { return StartRoutine("EndGameHelper", EndGameHelper()); }

// The steps run one after the other, each waiting for its screen to finish, and a step with
// nothing to show is skipped. The closing second is waited in either case, so the handle is never
// done at once.
Routine UIManager::EndGameHelper() {
    MissionManager* missions = MissionManager::i();
    if (missions && missions->CompletedMission())
        if (MissionsScreen* screen = MissionsScreen::i()) co_await screen->ShowCompleted(MissionScreenPlacement::Center);
    if (LevelingScreen* level = LevelingScreen::i(); level && level->HasFillToShow()) co_await level->ShowEarned();
    co_await WaitForSeconds(1.0f);
}

void UIManager::SaveLevelProgress() {
    LevelingScreen* level = LevelingScreen::i();
    // Multiplayer games, a missing level screen and a player already at the cap earn nothing.
    if (!GameState::SingleplayerGame() || !level || level->CurrentLevel() >= level->LevelCap()) return;
    CourtManager* court = CourtManager::i();
    // Without a court the score counts as 0, and the level screen is still told.
    level->Earn(GameManager::LevelForScore(court ? court->LeftScore() : 0));
}

}  // namespace cs
