#pragma once
// The title menu controller. Here: its launch announcement, its menu state and the back button's
// questions.
#include "foundation/SingletonScript.h"
#include "menus/MenuState.h"
#include "platform/core/Event.h"

namespace cs {

class TitleManager : public SingletonScript<TitleManager> {
    CS_COMPONENT(TitleManager, SingletonScript<TitleManager>)
public:
    /// Raised once per launch or relaunch of the title menu.
    static inline Event<> titleLaunchedEvent;

    MenuState state = MenuState::Main;
    /// True from a state change until its screen is shown.
    bool panningBetweenScreens = false;

    /// In a menu with a way back (Arcade, Multiplayer, Hotspots, Store, MoreGames) and no screen
    /// change pending.
    bool ShouldShowBackButton() const;
    /// Enters the main menu unless it is shown already.
    void ShowMainMenu();
};

}  // namespace cs
