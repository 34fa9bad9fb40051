/*
 * Drives the title scene from launch to the start of a game. Start goes straight to an unfinished
 * tutorial or else runs LaunchHelper, which clears away the last game, sets up the title character
 * and picks the first view. After that, buttons and the back key call SetState, which moves the
 * camera at once and lets ShowScreen bring in the state's screen after a delay. The methods share
 * state, currentScreen (the path shown last) and panningBetweenScreens (true during that delay).
 * LoadLevel ends the menus by waking the game manager or loading a scene.
 */
#include "menus/TitleManager.h"

#include <array>

#include "foundation/CheckedPrefs.h"
#include "foundation/CloudPrefs.h"
#include "foundation/DeviceManager.h"
#include "foundation/LocalHighScoreManager.h"
#include "foundation/Utilityx.h"
#include "menus/MissionsScreen.h"
#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/Scoreboard.h"
#include "menus/StatsScreen.h"
#include "menus/StoreManager.h"
#include "menus/TitlePlayer.h"
#include "menus/TitleWidgets.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "modes/TeamMatchScreen.h"
#include "modes/TutorialManager.h"
#include "online/AdManager.h"
#include "online/MultiplayerManager.h"
#include "online/PushRewardManager.h"
#include "online/QZVAnalytics.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/CameraAcceleratedTilt.h"
#include "presentation/CameraUtilities.h"
#include "presentation/GameCamera.h"
#include "presentation/MusicManager.h"
#include "presentation/Vignette.h"
#include "simulation/BallManager.h"
#include "simulation/BallRacks.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/CoinUI.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/Fader.h"
#include "ui/RotateIn.h"
#include "ui/Spinnable.h"
#include "ui/Swiper.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs {

CS_REGISTER_COMPONENT(TitleManager)

namespace {
constexpr std::string_view kMainMenu = "3D Menus/Main";
constexpr std::string_view kArcadeMenu = "Menus/Arcade";
constexpr std::string_view kMultiplayerMenu = "Menus/Multiplayer";
constexpr std::string_view kHotspotsMenu = "Menus/Hotspots";
constexpr std::string_view kStoreMenu = "Menus/Store";
constexpr std::string_view kStatsMenu = "Menus/Stats";
constexpr std::string_view kSettingsMenu = "Menus/Settings";
constexpr std::string_view kMissionsMenu = "Menus/Missions";
constexpr std::string_view kMoreGamesMenu = "Menus/More Games";

/// The screens ShowScreen switches, in its order; the store, missions and statistics screens show
/// and hide themselves.
constexpr std::array<std::string_view, 9> kMenuScreens{kMainMenu,     kArcadeMenu,   kMultiplayerMenu,
                                                       kStoreMenu,    kStatsMenu,    kSettingsMenu,
                                                       kMissionsMenu, kMoreGamesMenu, kHotspotsMenu};

bool ShowsItself(std::string_view path) { return path == kStoreMenu || path == kMissionsMenu || path == kStatsMenu; }

/// Per state: its screen and the delay before it shows.
struct StateScreen {
    MenuState state;
    std::string_view path;
    float delay;
};
// MenuState::TeamMatch has no row because SetState shows its map directly. A state without a row
// starts no screen change.
constexpr std::array<StateScreen, 8> kStateScreens{{{MenuState::Main, kMainMenu, 0.25f},
                                                    {MenuState::Arcade, kArcadeMenu, 0.1f},
                                                    {MenuState::Multiplayer, kMultiplayerMenu, 0.4f},
                                                    {MenuState::Hotspots, kHotspotsMenu, 0.1f},
                                                    {MenuState::Store, kStoreMenu, 1.0f},
                                                    {MenuState::Scores, kStatsMenu, 0.1f},
                                                    {MenuState::Settings, kSettingsMenu, 0.0f},
                                                    {MenuState::MoreGames, kMoreGamesMenu, 0.1f}}};

/// The frame whose back key another screen used.
struct BackKeyUse {
    // No frame has the number -1, so an untouched record never blocks the back key.
    int consumedFrame = -1;
};

UIManager* TitleUi() { return OptionalSingleton<UIManager>(); }
CoinUI* CoinCounter() { return ::cs::FindObjectOfType<CoinUI>(); }

/// A screen found by path without the missing-screen log line (the scene may lack optional menus).
UIScreen* QuietScreen(std::string_view path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<UIScreen>() : nullptr;
}
}  // namespace

void TitleManager::Describe(Fields<TitleManager>& f) {
    // The range belongs to titleFOV: a perspective view needs an angle above 0 and below 180
    // degrees.
    f.Add("widgetsScreen", &TitleManager::widgetsScreen)
        .Add("titleFOV", &TitleManager::titleFOV)
        .Within(1, 179)
        .Add("gameManager", &TitleManager::gameManager)
        .Add("boombox", &TitleManager::boombox)
        .Add("backButton", &TitleManager::backButton);
}

void TitleManager::Messages(MessageMap<TitleManager>& m) {
    // Messages arrive under these strings, not under the method names, so changing a string cuts
    // off whatever sends it.
    m.On<&TitleManager::SingleplayerPressed>("SingleplayerPressed")
        .On<&TitleManager::MultiplayerPressed>("MultiplayerPressed")
        .On<&TitleManager::HotspotsPressed>("HotspotsPressed")
        .On<&TitleManager::TeamMatchPressed>("TeamMatchPressed")
        .On<&TitleManager::RosterPressed>("RosterPressed")
        .On<&TitleManager::ScoresPressed>("ScoresPressed")
        .On<&TitleManager::SettingsPressed>("SettingsPressed")
        .On<&TitleManager::MoreInfoPressed>("MoreInfoPressed")
        .On<&TitleManager::MutePressed>("MutePressed")
        .On<&TitleManager::PlayHotspotsPressed>("PlayHotspotsPressed")
        .On<&TitleManager::PracticePressed>("PracticePressed")
        .On<&TitleManager::PlayTeamMatchPressed>("PlayTeamMatchPressed")
        .On<&TitleManager::ShootoutPressed>("ShootoutPressed")
        .On<&TitleManager::DonePressed>("DonePressed")
        .On<&TitleManager::MultiplayerGameStart>("MultiplayerGameStart")
        .On<&TitleManager::CloseDialogEvent>("CloseDialogEvent");
}

void TitleManager::Awake() {
    // Widens the view by an eighth, so 40 degrees would become 45. It happens in Awake so that the
    // launch, which begins in Start, already uses the wider value.
    if (DeviceManager::IsiPad()) titleFOV *= 1.125f;
}

void TitleManager::Start() {
    Time::timeScale = 1.0f;
    TutorialManager* tutorial = OptionalSingleton<TutorialManager>();
    // The tutorial replaces the title altogether. LoadLevel turns this object off, so Launch,
    // which needs a running routine, must not follow it.
    if (tutorial && !tutorial->FinishedTutorial()) {
        if (GameObject* prop = boombox.get()) prop->SetActive(false);
        if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
        LoadLevel(GameType::Tutorial);
        return;
    }
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    Launch(true);
}

// Marks the key as used for the current frame only; Update compares the frame numbers. The caller
// has to run before this Update in the same frame for the mark to count.
void TitleManager::ConsumeBackKey() { WorldContext::Current().Get<BackKeyUse>().consumedFrame = Time::frameCount; }

void TitleManager::Update() {
    // A dialog closes on the back key in its own update, before or after this one: a dialog up now or
    // at the last frame takes the key.
    DialogManager* dialogs = OptionalSingleton<DialogManager>();
    const bool dialogShown = dialogs && dialogs->Visible();
    const bool dialogTakesBack = dialogShown || dialogShownLastFrame_;
    // Stored before the early returns, so that it is also right for frames in which no key was
    // pressed.
    dialogShownLastFrame_ = dialogShown;
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (WorldContext::Current().Get<BackKeyUse>().consumedFrame == Time::frameCount || dialogTakesBack) return;
    // Back on the statistics acts as its done button, which returns here to the main menu.
    StatsScreen* stats = state == MenuState::Scores ? StatsScreen::Current() : nullptr;
    // The order of these tests matters: open statistics close themselves, a change in progress
    // swallows the key, the main menu asks to quit, and any other state goes back to the main
    // menu.
    if (stats && stats->Visible())
        stats->Hide();
    else if (ChangingScreens())  // the main menu's back key quits only once the menu is up
        return;
    else if (state == MenuState::Main)
        AppEvents::quitRequested = true;
    else
        BackToMainMenu();
}

// The back key leaves as the back button does: a search for an opponent, or a match being set up,
// ends with it rather than going on behind the menus.
void TitleManager::BackToMainMenu() {
    // The instance is fetched only if one exists, so going back also works where nothing online
    // was set up.
    MultiplayerManager* online = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
    if (online && online->connected) online->LeaveMatch();
    SetState(MenuState::Main);
}

// A launch or a screen change on its way shows its own screen at its end: a way back taken
// meanwhile would be hidden by it and leave the state without its screen.
bool TitleManager::ChangingScreens() const {
    // The flag covers the delay before a screen shows. The routine count covers the whole launch,
    // including its waits for the reward screen and the camera pan.
    return panningBetweenScreens || RunningRoutineCount("LaunchHelper") > 0;
}

// A key not yet written reads as 0. LoadLevel stores 1, so the answer turns false once a game has
// been started.
bool TitleManager::FirstRunOfSession() { return CloudPrefs::GetInt("FirstRunOfSession", 0) == 0; }

Player* TitleManager::TitlePlayer() const { return titlePlayer.get(); }

void TitleManager::MainButtonSound() {
    if (UIManager* ui = TitleUi()) ui->PlaySound(UISound::MainButton);
}

// Launch ---------------------------------------------------------------------------------------

void TitleManager::Launch(bool initialLaunch) {
    // Both flags are read before the routine's first wait and handed over as values, so a change
    // during the waits does not alter which branch the launch takes.
    const bool forceChallenge = CloudPrefs::GetInt("ForceChallenge", 0) == 1;
    const bool forceMultiplayer = CloudPrefs::GetInt("ForceMultiplayer", 0) == 1;
    // LoadLevel switched the button off when the last game started.
    if (GameObject* back = backButton.get()) back->SetActive(true);
    // Without this, ShowScreen would take the screen that was up before the game for one still
    // showing and return without doing anything.
    currentScreen.clear();
    StartRoutine("LaunchHelper", LaunchHelper(initialLaunch, forceChallenge, forceMultiplayer));
}

void TitleManager::PlaceCamera(std::string_view view, float fov) {
    Court* court = Court::current();
    Transform* at = court ? court->CameraView(view) : nullptr;
    GameCamera* rig = OptionalSingleton<GameCamera>();
    // The camera jumps here, while FollowView lets the rig travel. A missing rig or view leaves
    // the position alone, but the field of view is still set.
    if (rig && at) {
        rig->transform()->SetPosition(at->position());
        rig->transform()->SetRotation(at->rotation());
    }
    if (Camera* camera = Camera::main()) camera->fieldOfView = fov;
}

void TitleManager::FollowView(std::string_view view, float smoothing, bool setState) {
    GameCamera* rig = OptionalSingleton<GameCamera>();
    if (!rig) return;
    // Smoothing changes even if the court lacks the view, and the old target then stays. With
    // setState false the rig keeps whatever state it is in, and only the smoothing and the target
    // are new.
    rig->smoothing = smoothing;
    Court* court = Court::current();
    if (Transform* at = court ? court->CameraView(view) : nullptr) rig->FollowTransform = at;
    if (setState) rig->SetState(GameCamera::State::FollowTransform, false);
}

void TitleManager::ShowVignette(float fadeLength) {
    Vignette* vignette = OptionalSingleton<Vignette>();
    if (!vignette) return;
    vignette->Show(1);
    vignette->Fade(0.0f, 0.6f, fadeLength);
}

Routine TitleManager::LaunchHelper(bool initialLaunch, bool forceChallenge, bool forceMultiplayer) {
    // Silent until the short wait is over and no ad is showing; only then do the sound and the
    // music come back.
    AudioListener::volume = 0.0f;
    co_await WaitForSeconds(0.7f);
    co_await WaitWhile([] { return AdManager::ShowingInterstitial() || AdManager::ShowingVideo(); });
    AudioListener::volume = 1.0f;
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayMusic();
    QZVAnalytics::TrackScreen("Title");
    titleLaunchedEvent.Raise();
    // The local records sit below the menus: the launch tells them itself.
    if (LocalHighScoreManager* scores = OptionalSingleton<LocalHighScoreManager>()) scores->OnTitleLaunched();

    // From here down to the title character, the steps clear away what a game may have left. They
    // come before SetTitleCharacter, because a player made earlier would be cleared with the
    // others.
    if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->ShowTitle();
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Reset();
    if (BallManager* balls = OptionalSingleton<BallManager>()) balls->DespawnBalls();
    if (PlayerManager* players = OptionalSingleton<PlayerManager>()) players->ClearPlayers();
    // A game quit mid-round leaves its round running and its hotspots and cones out.
    if (HotspotsGameManager* hotspots = OptionalSingleton<HotspotsGameManager>()) hotspots->Reset();
    if (ShootoutGameManager* shootout = OptionalSingleton<ShootoutGameManager>()) shootout->Reset();
    // Forgets the player cleared above. Otherwise SetTitleCharacter could find the same character
    // id and keep the old reference instead of making a new player.
    titlePlayer = nullptr;

    if (GameObject* prop = boombox.get()) prop->SetActive(true);
    if (UIManager* ui = TitleUi()) ui->HideAll();
    if (Vignette* vignette = OptionalSingleton<Vignette>()) vignette->Hide();
    if (DunkRunway* runway = OptionalSingleton<DunkRunway>()) runway->Hide();
    if (GameCamera* rig = OptionalSingleton<GameCamera>()) rig->defaultFOV = titleFOV;
    if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>())
        SetTitleCharacter(catalogue->SelectedCharacterID());
    // The stand belongs to the store; SetState shows it again on entering there.
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->SetCharacterVisibility(false);

    Fader* fader = OptionalSingleton<Fader>();
    Swiper* swiper = OptionalSingleton<Swiper>();
    // Lifts the black. It is a separate step because the branches need it at different moments: at
    // once for a forced start, after another second for an ordinary one.
    auto reveal = [fader, swiper] {
        if (fader) fader->Hide();
        if (swiper) swiper->SwipeFromBlack();
    };
    if (forceMultiplayer) {
        Log::Info("loading MP....");
        reveal();
        // This branch does not go through SetState, so it writes both values itself. No menu is
        // shown, and the online manager takes over with ManualConnect; the back key still leads to
        // the main menu, since the state is not Main.
        state = MenuState::Multiplayer;
        currentScreen = kMultiplayerMenu;
        FollowView("Arcade View", 4.0f, true);
        ShowVignette(0.6f);
        HideAllMenus();
        if (BallRacks* racks = OptionalSingleton<BallRacks>()) racks->ClearAll();
        if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->ManualConnect();
    } else if (forceChallenge) {
        reveal();
        PlaceCamera("Missions View", titleFOV);
    } else {
        if (fader) fader->Show();
        co_await WaitForSeconds(1.0f);
        // No wait stands between this and the placing of the camera below, so both happen in the
        // same step and the view does not jump after the reveal.
        reveal();
        GameCamera* rig = OptionalSingleton<GameCamera>();
        if (initialLaunch) {
            static constexpr std::array<std::string_view, 3> kStartViews{"Start Title View", "Start Title 2 View",
                                                                         "Start Title 3 View"};
            // The upper bound is left out, so the index is 0, 1 or 2.
            const std::string_view view = kStartViews[static_cast<size_t>(Random::Range(0, 3))];
            if (rig) rig->SetFOV(50.0f);
            PlaceCamera(view, 50.0f);
        } else {
            if (rig) rig->SetState(GameCamera::State::Idle, true);
            PlaceCamera("Title View", titleFOV);
        }
        if (PushRewardManager* push = OptionalSingleton<PushRewardManager>()) push->CheckForLocalNotifications();
        // Holds back the pan and the main menu while a reward is on screen. The singleton is
        // looked up at each check, and a missing one ends the wait.
        co_await WaitWhile([] {
            RewardScreen* reward = OptionalSingleton<RewardScreen>();
            return reward && reward->Visible();
        });
        if (initialLaunch) {
            if (GameCamera* camera = OptionalSingleton<GameCamera>()) camera->PanForTitle();
            // The pan counts as running while the rig is in its Action state. A rig that is gone
            // ends the wait too, so the launch cannot hang on it.
            co_await WaitWhile([] {
                GameCamera* camera = OptionalSingleton<GameCamera>();
                return camera && camera->GetState() == GameCamera::State::Action;
            });
        }
        // Only the ordinary branch counts a launch; forced starts leave the number alone.
        CountLaunch();
        SetState(MenuState::Main);
    }

    // A number already stored is kept on later launches; it is written only on the first launch or
    // when the key reads 0.
    if (Utilityx::FirstLaunch() || CheckedPrefs::GetInt("VersionNumber", 0) == 0) CheckedPrefs::SetInt("VersionNumber", 110);
    // Cleared after the branches have run, so a forced start holds for one launch.
    CloudPrefs::SetInt("ForceMultiplayer", 0);
    CloudPrefs::SetInt("ForceChallenge", 0);
}

void TitleManager::CountLaunch() {
    // The count is saved for launches 1 to 9. On the tenth, with the flag still 0, the flag is set
    // instead and the count stays at 9. The launch after that again gets n = 10 and saves it,
    // because the flag is now set.
    const int n = CloudPrefs::GetInt("AskedForFeedback-Playcount", 0) + 1;
    if (n < 10 || CloudPrefs::GetInt("AskedForFeedback", 0) != 0)
        CloudPrefs::SetInt("AskedForFeedback-Playcount", n);
    else
        CloudPrefs::SetInt("AskedForFeedback", 1);
}

// Menu states ----------------------------------------------------------------------------------

void TitleManager::SetState(MenuState st) {
    // Switched on every change, off for the store and on for the rest, so each way out of the
    // store turns the tilt on again.
    if (CameraAcceleratedTilt* tilt = ::cs::FindObjectOfType<CameraAcceleratedTilt>()) tilt->SetEnabled(st != MenuState::Store);
    if (st == MenuState::Store) FollowView("Customize View", 1.0f, true);
    // Arcade and Multiplayer keep the zoom as it is. Every other state returns to titleFOV, for
    // example from the 50 degrees of the first launch. The vignette goes as well; the store puts
    // its own up again below.
    if (st != MenuState::Arcade && st != MenuState::Multiplayer) {
        Camera* camera = Camera::main();
        if (camera && camera->fieldOfView != titleFOV)
            CameraUtilities::ZoomCamera(camera->fieldOfView, titleFOV, 0.8f);
        if (Vignette* vignette = OptionalSingleton<Vignette>()) vignette->Hide();
    }

    // This only hides the menus and starts the wait. The rest of the function goes on now, and the
    // new screen follows after its delay.
    for (const StateScreen& s : kStateScreens)
        if (s.state == st) ShowScreen(s.path, s.delay);
    switch (st) {
        case MenuState::Main:
            FollowView("Title View", 4.0f, false);
            mainMenuShownEvent.Raise();
            // The selection may have changed in the store, so the title character is brought up to
            // date on each return.
            if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>())
                SetTitleCharacter(catalogue->SelectedCharacterID());
            break;
        case MenuState::Arcade:
            FollowView("Missions View", 4.0f, true);
            ShowVignette(0.6f);
            break;
        case MenuState::Multiplayer:
            FollowView("Arcade View", 4.0f, true);
            ShowVignette(0.6f);
            break;
        case MenuState::TeamMatch:
            // The map is not one of the switched screens: forget the last one so that coming back
            // shows the main menu again.
            HideAllMenus();
            currentScreen.clear();
            if (TeamMatchScreen* map = ::cs::FindObjectOfType<TeamMatchScreen>()) map->Show();
            break;
        case MenuState::Store:
            // The rig already follows this view from the call at the top; this one leaves its
            // state alone and sets the smoothing to 3.
            FollowView("Customize View", 3.0f, false);
            if (Playerboard* board = ::cs::FindObjectOfType<Playerboard>()) {
                // The store screen shows a second later, so the category set here is a default
                // that ShowStoreScreen can still replace in the meantime.
                board->showRosterState = RosterState::Teams;
                if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayTrack(board->storeClip);
            }
            if (UIManager* ui = TitleUi()) ui->showShop.Play();
            ShowVignette(0.8f);
            if (StoreManager* store = OptionalSingleton<StoreManager>()) store->SetCharacterVisibility(true);
            break;
        default: break;
    }

    CoinUI* coins = CoinCounter();
    // Main shows the counter again a few lines below, and ShowScreenExtras does so for the store.
    if (coins && st != MenuState::Main && st != MenuState::Store) coins->Hide();
    TitleWidgets* widgets = widgetsScreen.get();
    if (st == MenuState::Main) {
        if (widgets && !widgets->Visible()) widgets->Show();
        if (coins) coins->Show();
    } else if (widgets && widgets->Visible()) {
        widgets->Hide();
    }
    // Written last: whatever runs during the change, such as the listeners of mainMenuShownEvent,
    // still finds the old state.
    state = st;
}

void TitleManager::ShowStoreScreen(RosterState rs) {
    Playerboard* board = ::cs::FindObjectOfType<Playerboard>();
    // With the store already open only the category changes. A second SetState would hide the
    // store, and ShowScreen would not bring back a path it holds as current.
    if (state == MenuState::Store) {
        if (board) board->ShowRosterUI(rs);
        return;
    }
    SetState(MenuState::Store);
    // Must follow SetState, which has just set the category to Teams.
    if (board) board->showRosterState = rs;
}

void TitleManager::ShowMainMenu() {
    // The test is needed: entering Main twice would hide its menu in HideAllMenus, and the delayed
    // ShowScreen would then return early because the path has not changed.
    if (state != MenuState::Main) SetState(MenuState::Main);
}

void TitleManager::ResetMenu() {
    Log::Info("reset menu");
    ShowMainMenu();
}

bool TitleManager::ShouldShowBackButton() const {
    // While a screen is on its way there is nothing settled to go back from, so no state shows the
    // button then.
    if (panningBetweenScreens) return false;
    switch (state) {
        case MenuState::Arcade:
        case MenuState::Multiplayer:
        case MenuState::Hotspots:
        case MenuState::Store:
        case MenuState::MoreGames: return true;
        default: return false;
    }
}

namespace {
/// The first button on the right basket or under it: the Hotspots sign, a part of the main menu.
UIButton* BasketSign() {
    CourtManager* court = OptionalSingleton<CourtManager>();
    Basket* right = court ? court->RightBasket() : nullptr;
    return right ? right->gameObject()->GetComponentInChildren<UIButton>(true) : nullptr;
}
}  // namespace

void TitleManager::HideAllMenus() {
    // The settings and statistics screens are not hidden here; ShowScreen sees to them. state and
    // currentScreen also stay as they are, so a caller that wants the same screen back later must
    // clear currentScreen, as the team match does.
    for (std::string_view path : {kMainMenu, kArcadeMenu, kMultiplayerMenu, kMoreGamesMenu, kHotspotsMenu})
        if (UIScreen* screen = QuietScreen(path)) screen->Hide();
    if (Scoreboard* board = Scoreboard::Current()) board->Hide();
    if (Playerboard* store = ::cs::FindObjectOfType<Playerboard>()) store->Hide();
    if (MissionsScreen* missions = ::cs::FindObjectOfType<MissionsScreen>()) missions->Hide();
    if (TeamMatchScreen* map = ::cs::FindObjectOfType<TeamMatchScreen>()) map->Hide();
}

void TitleManager::ShowScreen(std::string_view screenPath, float time) {
    HideAllMenus();
    // The path is copied into a string of its own, because the routine goes on after this call and
    // its argument have ended.
    StartRoutine("ShowScreenAfterHelper", ShowScreenAfterHelper(std::string(screenPath), time));
}

Routine TitleManager::ShowScreenAfterHelper(std::string path, float time) {
    // Stays true through the delay and the show itself, and is cleared only when the screen is up.
    // ShouldShowBackButton and ChangingScreens depend on it.
    panningBetweenScreens = true;
    co_await WaitForSeconds(time);
    ShowScreen(path);
    panningBetweenScreens = false;
}

void TitleManager::ShowScreen(std::string_view screenPath) {
    // A screen already up is left alone, so its entry animation and sound do not run again.
    if (screenPath == currentScreen) return;
    // The statistics screen closes itself through its done button; a state change from elsewhere
    // (an online reset) closes it here, before this screen shows.
    if (screenPath != kStatsMenu)
        if (StatsScreen* stats = StatsScreen::Current(); stats && stats->Visible()) stats->Hide();
    for (std::string_view path : kMenuScreens) {
        // For a screen that shows itself this is null, so the loop neither shows nor hides it.
        // ShowScreenExtras is still called when its path is the one wanted.
        UIScreen* screen = ShowsItself(path) ? nullptr : QuietScreen(path);
        if (path == screenPath) {
            if (screen) screen->Show();
            ShowScreenExtras(path, screen);
        } else if (screen) {
            screen->Hide();
        }
    }
    // Going back to the saved items rebuilds the stand's players for a team only viewed: they are put
    // away after it, or they would stay on the court.
    if (screenPath != kStoreMenu && currentScreen == kStoreMenu)
        if (StoreManager* store = OptionalSingleton<StoreManager>()) {
            store->RevertVisibleItems();
            store->SetCharacterVisibility(false);
            store->SetBasketballVisibility(false);
        }
    // The sign sits on the basket and not under the main menu's object, so hiding that menu does
    // not reach it and it is switched here.
    if (UIButton* button = BasketSign()) {
        if (screenPath == kMainMenu)
            button->Show();
        else
            button->Hide(true);
    }
    // Set last, because the test above for leaving the store needs the path of the old screen.
    currentScreen = screenPath;
}

void TitleManager::ShowScreenExtras(std::string_view path, UIScreen* screen) {
    // Null for the store, missions and statistics screens and for a menu the scene lacks, so each
    // animation below checks it first.
    Transform* t = screen ? screen->transform() : nullptr;
    UIManager* ui = TitleUi();
    if (path == kMainMenu) {
        if (t) {
            BerpIn::BerpInChildren(t, 0.4f, 0.02f, 0.2f);
            RotateIn::RotateInChildren(t, 0.5f, {0, 0, -30}, 0.12f);
        }
        if (CoinUI* coins = CoinCounter()) coins->Show();
        if (ui) ui->showMainMenu.Play();
    } else if (path == kArcadeMenu || path == kMultiplayerMenu || path == kMoreGamesMenu) {
        if (t) BerpIn::ReverseBerpInChildren(t, 0.3f, 0.02f, 0.2f);
        if (ui) ui->showArcadeMenu.Play();
    } else if (path == kStatsMenu) {
        if (StatsScreen* stats = StatsScreen::i()) stats->Show();
    } else if (path == kStoreMenu) {
        // Looked up again, since ShowScreen passes null for a screen that shows itself.
        if (UIScreen* own = QuietScreen(path)) own->Show();
        if (CoinUI* coins = CoinCounter()) coins->Show();
    } else if (path == kHotspotsMenu) {
        if (Scoreboard* board = Scoreboard::Current()) board->Show();
        if (t) BerpIn::BerpInChildren(t, 0.4f, 0.02f, 0.2f);
    } else if (path == kSettingsMenu) {
        if (t) BerpIn::BerpInTransform(t, 0.3f, 1.2f);
    }
}

void TitleManager::SetTitleCharacter(int charID) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    if (!catalogue || !players) return;
    Player* current = titlePlayer.get();
    // The test uses the saved selection, while the new player is made from charID. The two must
    // therefore be the same character, as they are in both calls from this class.
    if (!current || current->id != catalogue->SelectedCharacterID()) {
        if (current) {
            // Taken off the manager's books before the object is destroyed, so the manager is not
            // left with a player that is gone.
            players->RemoveBot(current);
            Destroy(current->gameObject());
        }
        Court* court = Court::current();
        Transform* spot = court ? court->Location("Title Character Transform") : nullptr;
        Bot* bot = players->AddBot(spot ? spot->position() : Vector3{}, 0, charID);
        Player* p = bot ? bot->GetPlayer() : nullptr;
        if (!p) return;
        // The character is made as a bot, but its bot is switched off so that it does not start to
        // play in the menus.
        bot->SetEnabled(false);
        p->gameObject()->SetName(p->gameObject()->name() + " (Bot 1)");
        if (spot) p->transform()->SetRotation(spot->rotation());
        if (CourtManager* courtManager = OptionalSingleton<CourtManager>()) p->targetBasket = courtManager->RightBasket();
        p->teamNum = 0;
        GameState::i()->SetMainPlayer(p);
        p->gameObject()->AddComponent<cs::TitlePlayer>();
        p->gameObject()->AddComponent<Spinnable>();
        if (PlayerAnimator* animator = p->playerAnimator.get()) animator->SetIdle(210);  // on the model, below the root
        titlePlayer = p;
        // Forces the shoe step below for a new player, even when the saved pair is the one the old
        // player wore.
        titlePlayerShoes = -1;
    }
    const int shoes = catalogue->ShoesOnCharacter(catalogue->SelectedCharacterID()).id;
    // A new pair on the same character gets past this test without the player being rebuilt; an
    // unchanged pair costs nothing.
    if (shoes == titlePlayerShoes) return;
    catalogue->GetShoesTexture(titlePlayer.get(), nullptr, shoes);
    titlePlayerShoes = shoes;
}

// Game start -----------------------------------------------------------------------------------

void TitleManager::LoadGameLevel(GameType type) { LoadLevel(type); }

// Games in this scene start at once: the controller's object goes inactive at the end, which must
// not happen inside one of its own routines. Only the team match waits (for the wipe).
void TitleManager::LoadLevel(GameType type) {
    if (UIManager* ui = TitleUi()) ui->startGame.Play();
    // LoadLevelHelper does not use the type it is given, so for a scene load this stored number is
    // what carries the choice over.
    CloudPrefs::SetInt("GameType", static_cast<int>(type));
    CloudPrefs::SetInt("FirstRunOfSession", 1);
    if (GameObject* back = backButton.get()) back->SetActive(false);
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->SetCharacterVisibility(false);
    if (type == GameType::Arcade) {
        // Arcade is the type PlayTeamMatchPressed passes. This object stays active here, since
        // switching it off would end the routine before the scene is loaded.
        StartRoutine("LoadLevelHelper", LoadLevelHelper(type));
        return;
    }
    if (GameObject* manager = gameManager.get()) {
        // The manager has to be active before it is sent Launch, or the message would find nothing
        // to run it.
        manager->SetActive(true);
        ::cs::SendMessage(manager, "Launch", {}, SendMessageOptions::RequireReceiver);
    }
    if (GameObject* prop = boombox.get()) prop->SetActive(false);
    gameObject()->SetActive(false);
}

Routine TitleManager::LoadLevelHelper(GameType) {
    // The swipe is awaited, so the scene is replaced only once the picture is black; the fader
    // then covers the change.
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeToBlack();
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    if (GameObject* prop = boombox.get()) prop->SetActive(false);
    SceneManager::Get().LoadScene("Court Base", LoadSceneMode::Single);
}

// Buttons --------------------------------------------------------------------------------------

void TitleManager::SingleplayerPressed() {
    MainButtonSound();
    SetState(MenuState::Arcade);
}
void TitleManager::MultiplayerPressed() {
    MainButtonSound();
    SetState(MenuState::Multiplayer);
}
void TitleManager::HotspotsPressed() {
    // The basket's sign belongs to the main menu: tapped while another menu comes in (the sign goes
    // only when that menu shows), it would start a second screen change that the first one's delayed
    // show then covers.
    if (state != MenuState::Main) return;
    MainButtonSound();
    SetState(MenuState::Hotspots);
}
void TitleManager::TeamMatchPressed() {
    MainButtonSound();
    SetState(MenuState::TeamMatch);
}
void TitleManager::RosterPressed() {
    // Ignored inside the store, where a repeated SetState would hide the open screen and not show
    // it again.
    if (state == MenuState::Store) return;
    MainButtonSound();
    SetState(MenuState::Store);
}
void TitleManager::ScoresPressed() {
    MainButtonSound();
    SetState(MenuState::Scores);
}
void TitleManager::SettingsPressed() {
    MainButtonSound();
    SetState(MenuState::Settings);
}
void TitleManager::MoreInfoPressed() {
    MainButtonSound();
    QZVAnalytics::TrackScreen("More Games");
    SetState(MenuState::MoreGames);
}
void TitleManager::MutePressed() { MainButtonSound(); }
void TitleManager::PlayHotspotsPressed() {
    MainButtonSound();
    // The menus go first, because LoadLevel switches this object off and nothing here would hide
    // them afterwards.
    HideAllMenus();
    LoadLevel(GameType::Hotspots);
}
void TitleManager::PracticePressed() {
    MainButtonSound();
    if (UIScreen* arcade = QuietScreen(kArcadeMenu)) arcade->Hide();
    LoadLevel(GameType::Practice);
}
void TitleManager::PlayTeamMatchPressed() {
    MainButtonSound();
    LoadLevel(GameType::Arcade);
}
void TitleManager::ShootoutPressed() {
    MainButtonSound();
    SignIn& signIn = Services::Get().signIn();
    // Matchmaking needs a signed-in player. Without one, this press starts the sign-in and ends
    // there, with the menu still up.
    if (signIn.IsSignedIn()) {
        HideAllMenus();
        if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->ShowMatchmaker(GameType::ShootoutMP);
        return;
    }
    Log::Info("authing");
    signIn.Authenticate();
}
void TitleManager::DonePressed() {
    // HideAllMenus leaves the settings alone, so without this line they would stay up for the
    // quarter second before the main menu shows.
    if (UIScreen* settings = QuietScreen(kSettingsMenu)) settings->Hide();
    SetState(MenuState::Main);
}
void TitleManager::CloseDialogEvent(Dialog* dialog) {
    MainButtonSound();
    if (dialog) dialog->Close();
}
void TitleManager::MultiplayerGameStart(GameType gt) {
    HideAllMenus();
    Log::Info("TM Multiplayer game start");
    // Every type but Arcade starts in this scene, so this object is already inactive when the call
    // returns.
    LoadLevel(gt);
}

}  // namespace cs
