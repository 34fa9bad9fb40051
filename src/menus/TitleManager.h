#pragma once
// The title menu of "Hangar": the menu state machine, the launch sequence that readies the court,
// camera, music and title character whenever the title is shown, and the start of every game the
// menus offer.
#include <string>
#include <string_view>

#include "foundation/SingletonScript.h"
#include "menus/MenuState.h"
#include "menus/RosterState.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"

namespace cs {

class Dialog;
class Player;
class TitleWidgets;
class UIScreen;

class TitleManager : public SingletonScript<TitleManager> {
    CS_COMPONENT(TitleManager, SingletonScript<TitleManager>)
public:
    static void Describe(Fields<TitleManager>& f);
    static void Messages(MessageMap<TitleManager>& m);

    /// Raised once per launch or relaunch of the title menu, before the court is reset.
    static inline Event<> titleLaunchedEvent;
    /// Raised every time the main menu is entered.
    static inline Event<> mainMenuShownEvent;

    MenuState state = MenuState::Main;
    /// The main-menu widgets, shown only in Main.
    Ref<TitleWidgets> widgetsScreen;
    /// The title camera's field of view (degrees).
    float titleFOV = 40.0f;
    /// The inactive object that carries the game manager of games played in this scene.
    Ref<GameObject> gameManager;
    /// The prop in the title character's hand; active only while the title is up.
    Ref<GameObject> boombox;
    /// The menu back button; active while the title is up.
    Ref<GameObject> backButton;
    Ref<Player> titlePlayer;
    /// The shoes id whose texture was last put on titlePlayer.
    int titlePlayerShoes = -1;
    /// True from a state change until its screen is shown.
    bool panningBetweenScreens = false;
    /// The object path of the screen shown last.
    std::string currentScreen;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// (Re)launches the title; initialLaunch plays the start-up camera intro.
    void Launch(bool initialLaunch);
    void SetState(MenuState st);
    /// Opens the store on that tab (switches tabs when the store is open).
    void ShowStoreScreen(RosterState rs);
    /// Enters Main unless it is shown already.
    void ShowMainMenu();
    void ResetMenu();
    /// In a menu with a way back (Arcade, Multiplayer, Hotspots, Store, MoreGames) and no screen
    /// change pending.
    bool ShouldShowBackButton() const;
    /// Starts a game of that type.
    void LoadGameLevel(GameType type);
    Player* TitlePlayer() const;
    /// True while no game was started since the application started.
    static bool FirstRunOfSession();
    /// The back key of this frame was used by another screen: the title does not act on it.
    static void ConsumeBackKey();

    // Menu buttons.
    void SingleplayerPressed();
    void MultiplayerPressed();
    void HotspotsPressed();
    void TeamMatchPressed();
    void RosterPressed();
    void ScoresPressed();
    void SettingsPressed();
    void MoreInfoPressed();
    void MutePressed();
    void PlayHotspotsPressed();
    void PracticePressed();
    void PlayTeamMatchPressed();
    void ShootoutPressed();
    void DonePressed();
    void MultiplayerGameStart(GameType gt);
    void CloseDialogEvent(Dialog* dialog);

    /// Hides every menu screen.
    void HideAllMenus();

private:
    bool ChangingScreens() const;
    /// The back key's way to the main menu.
    void BackToMainMenu();
    void ShowScreen(std::string_view screenPath, float time);
    void ShowScreen(std::string_view screenPath);
    void ShowScreenExtras(std::string_view path, UIScreen* screen);
    void SetTitleCharacter(int charID);
    void PlaceCamera(std::string_view view, float fov);
    void FollowView(std::string_view view, float smoothing, bool setState);
    void ShowVignette(float fadeLength);
    static void MainButtonSound();
    Routine ShowScreenAfterHelper(std::string path, float time);
    Routine LaunchHelper(bool initialLaunch, bool forceChallenge, bool forceMultiplayer);
    void LoadLevel(GameType type);
    Routine LoadLevelHelper(GameType type);
    void CountLaunch();

    /// A dialog was up at this controller's last update (its back key closes the dialog).
    bool dialogShownLastFrame_ = false;
};

}  // namespace cs
