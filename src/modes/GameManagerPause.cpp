// The game manager's ways out of play: pause and resume with the time scale, the statistics button,
// retrying the same game, replaying (after an optional advert, or an online rematch) and quitting.
#include "foundation/CloudPrefs.h"
#include "foundation/StatsManager.h"
#include "menus/EndGameScreen.h"
#include "menus/MissionsScreen.h"
#include "menus/PauseScreen.h"
#include "menus/Scoreboard.h"
#include "menus/StatsScreen.h"
#include "menus/TitleManager.h"
#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "modes/MultiplayerGameManager.h"
#include "online/AdManager.h"
#include "online/MultiplayerManager.h"
#include "online/QZVAnalytics.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "foundation/Utilityx.h"
#include "platform/render/Renderer.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpOut.h"
#include "ui/FadeOut.h"
#include "ui/Fader.h"
#include "ui/PauseButton.h"
#include "ui/Spinner.h"
#include "ui/UIButton.h"
#include "ui/Swiper.h"
#include "ui/UIManager.h"

namespace cs {

void GameManager::PlayButtonSound() const {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
}

void GameManager::Pause() {
    if (MultiplayerGame()) {
        Services::Get().alerts().Show("Leave Match", "Are you sure you want to leave this match?", {"Leave", "Cancel"});
        return;
    }
    if (paused) {
        paused = false;
        return;
    }
    if (CanPause()) StartRoutine("PauseHelper", PauseHelper());
}

bool GameManager::CanPause() const {
    if (MultiplayerGame()) return false;
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court || !court->GameOn()) return false;
    // Hidden during a dunk and the end of a game: a pause then would come back under the HUD's return.
    PauseButton* button = PauseButton::i();
    if (!button || !button->Visible()) return false;
    MissionManager* goals = OptionalSingleton<MissionManager>();
    MissionsScreen* missions = MissionsScreen::Exists() ? MissionsScreen::i() : nullptr;
    return !(goals && goals->CompletedMission() && missions && missions->Visible());
}

Routine GameManager::PauseHelper() {
    const float remembered = Time::timeScale;
    paused = true;
    Time::timeScale = 0.001f;
    co_await NextFrame();
    if (PauseScreen* screen = PauseScreen::Current()) screen->ShowForPause();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->HideAll();
    pauseEvent.Raise(true);
    co_await WaitWhile([this] { return paused; });
    Time::timeScale = remembered;
    if (PauseScreen* screen = PauseScreen::Current()) screen->Hide();
    pauseEvent.Raise(false);
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->ShowControls();
}

void GameManager::OnApplicationPause(bool suspended) {
    // An advert the game showed itself (the replay's interstitial) suspends the application too; the
    // game waits for it rather than pausing under it.
    if (suspended && Services::Get().adverts().showing()) return;
    if (suspended && !paused && !TutorialGame() && !MultiplayerGame()) Pause();
}

void GameManager::ResumeButtonPressed() {
    PlayButtonSound();
    if (paused) Pause();
}

void GameManager::StatsButtonPressed() {
    PlayButtonSound();
    if (StatsScreen* stats = StatsScreen::i()) stats->Show();
}

void GameManager::LeavePause() {
    paused = false;
    StopRoutine("PauseHelper");
    Time::timeScale = 1.0f;
    if (PauseScreen* screen = PauseScreen::Current()) screen->Hide();
}

void GameManager::RetryButtonPressed() {
    PlayButtonSound();
    const GameType type = GameState::i()->GameType;
    if (type == GameType::Arcade) {
        LeavePause();
        ReloadCurrentScene();
        return;
    }
    endGameEvent.Raise(EndGameType::Reset);
    NewGame(type, false, false);
}

void GameManager::ReplayButtonPressed() {
    PlayButtonSound();
    Replay();
}

void GameManager::Replay() {
    // A second press while the first replay runs starts it over rather than twice.
    StopRoutine("ReplayHelper");
    StartRoutine("ReplayHelper", ReplayHelper());
}

Routine GameManager::ReplayHelper() {
    const GameType type = GameState::i()->GameType;
    QZVAnalytics::TrackEvent("Replay Game", {{"GameType", GameTypeValue(type)}});
    if (!MultiplayerGame()) {
        // The wipe runs on game time: from the pause screen (time scale 0.001) it would take minutes.
        if (paused) LeavePause();
        if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeToBlack();
        if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
        if (EndGameScreen* end = EndGameScreen::Current()) end->Hide();
        AdManager::ShowInterstitial("Replay Game");
        // Real time: a replay pressed on the pause screen would otherwise wait 0.7 s at the pause's scale.
        co_await WaitForSecondsRealtime(0.7f);
        co_await WaitWhile([] { return AdManager::ShowingInterstitial() || AdManager::ShowingVideo(); });
        if (Fader* fader = OptionalSingleton<Fader>()) fader->Hide();
        if (Swiper* swiper = OptionalSingleton<Swiper>()) swiper->SwipeFromBlack();
    }
    if (MultiplayerGame()) {
        if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->Rematch();
    } else if (type == GameType::Arcade) {
        LeavePause();
        ReloadCurrentScene();
    } else {
        NewGame(type, false, true);
    }
}

void GameManager::QuitButtonPressed() {
    PlayButtonSound();
    const GameType type = GameState::i()->GameType;
    if (TutorialGame()) CloudPrefs::SetInt("FinishedTutorial", 1);
    QZVAnalytics::TrackEvent("Game Quit", {{"GameType", GameTypeValue(type)}});
    LeavePause();
    MultiplayerManager* online = OptionalSingleton<MultiplayerManager>();
    if (online) online->connected = false;
    if (EndGameScreen* end = EndGameScreen::Current()) end->Hide();
    if (Scoreboard* board = Scoreboard::Current()) board->Hide();
    if (BallManager* pool = OptionalSingleton<BallManager>()) pool->DespawnBalls();
    if (MultiplayerGame()) {
        Log::Info("quit pressed");
        if (online) online->LeaveMatch();
    }
    Quit();
}

void GameManager::Quit() {
    StopRoutine("QuitHelper");
    StartRoutine("QuitHelper", QuitHelper());
}

// Leaving for the title ends this game first: its routines stop, the court game is off and nothing
// takes input, so a title shown in this scene is not played underneath.
void GameManager::StopForQuit() {
    StopGameRoutines();
    StopRoutine("ReplayHelper");
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->EndGame();
    if (Controller* controller = OptionalSingleton<Controller>()) controller->SetAcceptsInput(false);
    GameState::i()->GameActive = false;
    // A quit during the versus walk-in leaves nobody walking to a spot under the title.
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get()) {
            p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
            p->Stop();
        }
}

Routine GameManager::QuitHelper() {
    const bool tutorial = TutorialGame();
    StopForQuit();
    endGameEvent.Raise(EndGameType::Quit);
    if (StatsManager* stats = OptionalSingleton<StatsManager>()) stats->Save();
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeToBlack();
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    RemoveOtherPlayers();
    if (GameObject* title = titleManager.get()) {
        title->SetActive(true);
        if (TitleManager* manager = title->GetComponent<TitleManager>()) manager->Launch(tutorial);
        gameObject()->SetActive(false);
        co_return;
    }
    SceneManager::Get().LoadScene("Hangar");
}

void GameManager::alertButtonClickedEvent(const std::string& buttonName) {
    if (buttonName != "Leave") return;
    if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->LeaveMatch();
    Quit();
}

// The retry button's spin-out on the pause screen; nothing starts it.
Routine GameManager::ResetButtonAnimationHelper() {
    PauseScreen* screen = PauseScreen::Current();
    Transform* buttonTrans = screen ? Utilityx::FindTransform(screen->transform(), "Retry") : nullptr;
    UIButton* button = buttonTrans ? buttonTrans->gameObject()->GetComponent<UIButton>() : nullptr;
    Transform* image = buttonTrans ? Utilityx::FindTransform(buttonTrans, "Image") : nullptr;
    if (!button || !image) co_return;
    Ref<UIButton> buttonRef = button;
    Ref<Transform> imageRef = image;
    co_await NextFrame();
    if (!buttonRef || !imageRef) co_return;
    buttonRef->Show();
    Spinner* spin = imageRef->gameObject()->AddComponent<Spinner>();
    spin->spinAxis = Vector3::forward();
    spin->speed = 600.0f;
    FadeOut::FadeOutTransform(imageRef.get(), 0.6f);
    BerpOut::BerpOutTransform(imageRef.get(), 1.0f, 2.0f);
    for (float elapsed = 0.0f; !paused && elapsed < 0.65f; elapsed += Utilityx::DeltaTime()) co_await NextFrame();
    if (!imageRef) co_return;
    GameObject* go = imageRef->gameObject();
    Utilityx::RemoveComponent<Spinner>(go);
    Utilityx::RemoveComponent<FadeOut>(go);
    Utilityx::RemoveComponent<BerpOut>(go);
    co_await NextFrame();
    if (!imageRef) co_return;
    if (Renderer* r = imageRef->gameObject()->GetComponent<Renderer>()) {
        r->SetEnabled(true);
        r->material()->SetColor("_Color", Color::white());
    }
    imageRef->SetLocalRotation(Quaternion::Euler({0.0f, 180.0f, 180.0f}));
    imageRef->SetLocalScale({0.15f, 0.15f, 0.15f});
    if (buttonRef) buttonRef->Hide(true);
}

void GameManager::ReloadCurrentScene() {
    SceneData* active = SceneManager::Get().GetActiveScene();
    if (active) SceneManager::Get().LoadScene(active->name);
}

}  // namespace cs
