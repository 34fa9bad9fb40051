#pragma once
// The UI manager: every interface sound cue and the looping coin-count source (its sound side), and
// the in-game HUD switched as a whole through every game, with the end-of-game sequence (its HUD side).
#include <memory>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "presentation/AudioCrumb.h"
#include "simulation/ShotType.h"
#include "ui/UISound.h"

namespace cs {

class AudioSource;
class Ball;
class Player;

class UIManager : public SingletonScript<UIManager> {
    CS_COMPONENT(UIManager, SingletonScript<UIManager>)
public:
    static void Describe(Fields<UIManager>& f);

    AudioCrumb mainButtonCrumb;
    AudioCrumb altButtonCrumb;
    AudioCrumb backButtonCrumb;
    AudioCrumb swipeCrumb;
    AudioCrumb swipeAltCrumb;
    AudioCrumb buyCrumb;
    AudioCrumb startGame;
    AudioCrumb showHUD;
    AudioCrumb showDialog;
    AudioCrumb showDialogSliding;
    AudioCrumb showMainMenu;
    AudioCrumb showArcadeMenu;
    AudioCrumb showShop;
    AudioCrumb storeSelectTeam;
    AudioCrumb storeSelectBall;
    AudioCrumb storeSelectShoe;
    AudioCrumb storeSelectDunk;
    AudioCrumb storeSwitchTeammate;
    AudioCrumb storeShowInfo;
    AudioCrumb storeHideInfo;
    AudioCrumb storeBuyCoins;
    /// Looped by countCoinsSource while the shown coin balance counts.
    std::shared_ptr<AudioClip> countCoinsClip;
    /// Made with the manager, on its child "Coin Counter".
    Ref<AudioSource> countCoinsSource;
    /// True from ShowControls until HideAll; gates the score handler.
    bool visible = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The click of a button or wipe; a value outside the five plays nothing.
    void PlaySound(UISound sound);

    // The HUD side, driven by the game manager.
    /// Before the new-game event: coin counter and vignette hidden, the header reset.
    void NewGame(bool firstGame);
    /// The controls, the message slot and the header for play (nothing while a missions screen is up).
    void ShowControls();
    void ShowHeader();
    /// Pause button, coin counter, header, controls, message slot and shot box hidden at once.
    void HideAll();
    /// Online only the controls go; otherwise everything.
    void HideForDunk();
    /// Starts the end-of-game sequence; the game manager waits on the handle. It shows the level
    /// progress SaveLevelProgress saved.
    RoutineHandle EndGame();
    /// The level progress of a single-player game that ended, saved at once (below the level cap):
    /// LevelForScore of the local team's score.
    void SaveLevelProgress();

    // Handlers of the game-wide events (subscribed while enabled).
    void OnScore(Player* player, Ball* ball, int points, ShotType shotType);
    void OnDunkStart(Player* player);
    void OnDunkEnd(Player* player);

private:
    Routine EndGameHelper();
    /// The dunk presentation's guard: an active offline game, or the main player's dunk.
    static bool DunkConcernsHud(Player* player);
    Subscription scoreSubscription_, dunkStartSubscription_, dunkEndSubscription_;
};

}  // namespace cs
