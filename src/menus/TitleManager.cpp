#include "menus/TitleManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(TitleManager)

bool TitleManager::ShouldShowBackButton() const {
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

void TitleManager::ShowMainMenu() {
    if (state != MenuState::Main) state = MenuState::Main;
}

}  // namespace cs
