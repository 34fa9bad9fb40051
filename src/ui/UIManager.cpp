#include "ui/UIManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(UIManager)

void UIManager::Describe(Fields<UIManager>& f) {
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
        .Add("storeHideInfo", &UIManager::storeHideInfo)
        .Add("storeBuyCoins", &UIManager::storeBuyCoins)
        .Add("countCoinsClip", &UIManager::countCoinsClip);
}

void UIManager::Awake() {
    GameObject* counter = GameObject::Create("Coin Counter");
    DontDestroyOnLoad(counter);
    AudioSource* source = counter->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = countCoinsClip;
    source->loop = true;
    countCoinsSource = source;
    counter->transform()->SetParent(transform());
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

}  // namespace cs
