#pragma once
// What the crawler sees of the shipped game: the buttons a click reaches, the panels up, the game on,
// the store's choices, and the snapshot of one moment that the invariants compare. Every function here
// runs with the game's world current.
#include <set>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "modes/GameManager.h"
#include "platform/core/GameObject.h"
#include "support/ObjectPath.h"

#include "platform/services/ScriptedAlerts.h"

namespace cs {
class Dialog;
class UIButton;
}  // namespace cs

namespace cs::test {

template <class E>
std::string NameOf(E value) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.value == value) return entry.name;
    return std::to_string(static_cast<int>(value));
}

std::string LastName(const std::string& path);
std::string Lower(std::string s);

/// The game manager that runs a game now (an inactive one left from an earlier game is none).
inline GameManager* LiveManager() { return FindObjectOfType<GameManager>(); }

inline bool Live(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

template <class T>
T* LiveSingleton() {
    T* t = FindObjectOfType<T>();
    return Live(t) ? t : nullptr;
}

/// The buttons a click can reach: shown, taking input, and the first thing their own click ray hits
/// at their centre (the test the button itself makes for a press).
std::vector<UIButton*> ClickableButtons();
UIButton* ButtonAt(const std::string& path);

Dialog* ShownDialog();
bool RewardShown();
bool EndScreenShown();
std::string BodyOf(Dialog* d);
std::string TitleOf(Dialog* d);

/// The item the shown store tab has selected ("team:3"), or empty.
std::string SelectedItem();
/// The button is the store tile of the item its tab has chosen already: a press keeps the choice.
bool ChosenTile(const std::string& path);
std::set<std::string> Unlocked();
int Coins();
/// The price a purchase question names ("... for 1,000 coins?"), or -1.
int PriceIn(const std::string& body);

/// A tutorial tip waits for the player (the controls are put away meanwhile).
bool TipWaiting();
/// When the saved store was last written (a write is kept state, even when it shows nowhere).
std::string SavedStamp();
/// A dunk's slow motion is on (the HUD is away until its end).
bool DunkSlowMotion();
/// A game runs, not paused, not ending.
bool InPlay();
/// An online match is on its way: a search, the title's reload for it, the handshake, the versus
/// screen, the countdown.
bool SettingUpAMatch();
/// The oldest device alert still waiting for an answer, or null.
const ScriptedAlerts::Dialog* OldestOpenAlert(const ScriptedAlerts& alerts);

/// The current state is the title's main menu with no game on.
bool AtMainMenu();
/// The signature of the current state: scene, screens shown, title state, game type and phase.
std::string Signature();
/// What shows: the renderers switched on and where each offered button stands, and its size.
std::string Shown();
/// What the title court holds: players by their part, bots, balls outside the racks, hotspots,
/// cones, the store's players, the start banner, the HUD and the controls.
std::string Court();

/// What a player can see and hear, and what the game keeps, at one moment.
struct CrawlSnapshot {
    std::string signature;
    /// The menu or game the player is in (Whereabouts in CrawlVisit.h).
    std::string whereabouts;
    /// The signature without the modal panels: what lies behind them.
    std::string behind;
    std::vector<std::string> buttons;
    std::string texts;
    std::string camera;
    int coins = -1;
    std::string selection;
    std::set<std::string> unlocked;
    std::string saved;
    size_t pagesOpened = 0;
    size_t boardsShown = 0;
    std::string shown;
    /// The players on the court.
    std::vector<std::string> players;
    bool atMainMenu = false;
    /// A game runs or is over and still on screen.
    bool inGame = false;

    bool SameToAPlayer(const CrawlSnapshot& o) const;
    bool SameBehind(const CrawlSnapshot& o) const;
};

/// The modal panels up: a dialog, the reward window.
struct CrawlModal {
    bool up = false;
    std::vector<Ref<GameObject>> roots;

    /// The button stands on one of the panels.
    bool Holds(const std::string& buttonPath) const;
    static CrawlModal Now();
};

}  // namespace cs::test
