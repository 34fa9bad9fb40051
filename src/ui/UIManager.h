#pragma once
// The UI manager's sound side: every interface sound cue, and the looping coin-count source.
#include <memory>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "presentation/AudioCrumb.h"
#include "ui/UISound.h"

namespace cs {

class AudioSource;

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

    void Awake() override;

    /// The click of a button or wipe; a value outside the five plays nothing.
    void PlaySound(UISound sound);
};

}  // namespace cs
