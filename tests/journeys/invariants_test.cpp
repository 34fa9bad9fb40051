// The crawler's invariants, each on a planted fault and on the game as shipped, in the order the
// crawler checks them (tests/support/CrawlInvariants.cpp): a crawler that cannot fail is no check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/Script.h"
#include "menus/CurrencyManager.h"
#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerFace.h"
#include "menus/TeamsScreen.h"
#include "simulation/OptionalSingleton.h"
#include "support/Crawler.h"
#include "support/PlantedFault.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs {

/// A button handler that plays the interface's click sound and does nothing else.
class ClickOnly : public Script {
    CS_COMPONENT(ClickOnly, Script)
public:
    void Pressed() {
        if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    }
    static void Messages(MessageMap<ClickOnly>& m) { m.On<&ClickOnly::Pressed>("Pressed"); }
};
CS_REGISTER_COMPONENT(ClickOnly)

}  // namespace cs

namespace cs::test {
namespace {

bool Reported(const Crawler& crawler, const std::string& invariant) {
    return std::any_of(crawler.failures().begin(), crawler.failures().end(),
                       [&](const CrawlFailure& f) { return f.invariant == invariant; });
}

/// One invariant's case: the steps from the title, the fault planted, and coins saved beforehand.
struct PlantedCase {
    const char* invariant;
    const char* fault;
    std::vector<std::string> steps;
    std::function<void()> plant;
    int coins = 0;
};

/// Crawls the steps with and without the fault: only the planted run reports the invariant.
void ExpectOnlyThePlantedFaultReported(const PlantedCase& c) {
    for (const bool planted : {false, true}) {
        Crawler crawler;
        if (c.coins > 0) crawler.saved = [coins = c.coins] { CloudPrefs::SetIntX("Currency", coins); };
        if (planted) crawler.planted = c.plant;
        ASSERT_TRUE(crawler.Open());
        for (const std::string& step : c.steps) crawler.Do(CrawlAction::Parse(step));
        if (std::string(c.invariant) == kNoDeadEnd) crawler.FindWayHome();
        EXPECT_EQ(Reported(crawler, c.invariant), planted)
            << c.invariant << (planted ? ", planted: " : ", as shipped (planted: ") << c.fault << (planted ? "" : ")") << "\n"
            << crawler.Report();
    }
}

const std::vector<std::string> kSettingsAndBack = {"click 3D Menus/Main/Settings", "click Menus/Settings/Done"};

TEST(CrawlInvariants, NoErrorLineInTheLog) {
    ExpectOnlyThePlantedFaultReported({"no error line in the log", "an error line whenever the main menu shows",
                                       kSettingsAndBack, [] {
                                           static Subscription shown;
                                           shown = Subscription(TitleManager::mainMenuShownEvent,
                                                                [] { Log::Error("the main menu came back wrong"); });
                                       }});
}

// The back key during the main menu's way in (its 0.25 s delay) quits the game.
TEST(CrawlInvariants, OnlyTheMainMenusBackKeyQuits) {
    ExpectOnlyThePlantedFaultReported(
        {"only the main menu's back key quits", "the back key quits while the main menu comes in",
         {"click 3D Menus/Main/Settings", "click Menus/Settings/Done ~0.1", "back"}, EveryFrame([] {
             TitleManager* title = FindObjectOfType<TitleManager>();
             if (title && title->state == MenuState::Main && title->panningBetweenScreens && Input::GetKeyDown(KeyCode::Escape))
                 AppEvents::quitRequested = true;
         })});
}

// A button whose press only plays the interface's own click sound is dead, whatever it sends.
TEST(CrawlInvariants, NoDeadButton) {
    ExpectOnlyThePlantedFaultReported({"no dead button", "a Scores button that only clicks",
                                       {"click 3D Menus/Main/Scores"}, [] {
                                           UIButton* scores = GameObject::Find("3D Menus/Main/Scores")->GetComponent<UIButton>();
                                           scores->gameObject()->AddComponent<ClickOnly>();
                                           scores->target = scores->gameObject();
                                           scores->messageName = "Pressed";
                                       }});
}

TEST(CrawlInvariants, AStepNamingAButtonNoLongerOfferedPressesNothingAndFindsNothingDead) {
    // A walk's step toward a state seen before may name a button this one does not offer.
    Crawler crawler;
    ASSERT_TRUE(crawler.Open());
    crawler.Do(CrawlAction::Parse("click Menus/Store/Unlock Panel/Unlock Button"));
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

const std::vector<std::string> kTeamQuestion = {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 2",
                                                "click Menus/Store/Unlock Panel/Unlock Button"};

// A store tile behind the purchase question takes the tap and chooses its team.
TEST(CrawlInvariants, ModalMeansModal) {
    std::vector<std::string> steps = kTeamQuestion;
    steps.push_back("click Menus/Store/Teams/Tile 3");
    ExpectOnlyThePlantedFaultReported({"modal means modal", "a store tile that takes taps behind a dialog", steps,
                                       EveryFrame([] {
                                           DialogManager* dialogs = OptionalSingleton<DialogManager>();
                                           GameObject* tile = GameObject::Find("Menus/Store/Teams/Tile 3");
                                           if (!dialogs || !dialogs->Visible() || !tile || !Input::GetMouseButtonDown(0)) return;
                                           UIButton* b = tile->GetComponent<UIButton>();
                                           if (TeamsScreen* teams = FindObjectOfType<TeamsScreen>()) teams->ItemPressed(b);
                                       }),
                                       5000});
}

// The purchase takes less than the price its question named.
TEST(CrawlInvariants, AConfirmationDoesWhatItNames) {
    std::vector<std::string> steps = kTeamQuestion;
    steps.push_back("click Two Button Dialog(Clone)/Panel/Button 1");
    ExpectOnlyThePlantedFaultReported({"a confirmation does what it names", "a price cut after the question asked", steps,
                                       EveryFrame([] {
                                           DialogManager* dialogs = OptionalSingleton<DialogManager>();
                                           if (!dialogs || !dialogs->Visible()) return;
                                           for (Team& t : OptionalSingleton<CharacterManager>()->teams) t.cost = 900;
                                       }),
                                       5000});
}

// Practice with its controls put away.
TEST(CrawlInvariants, AGameOnIsPlayable) {
    ExpectOnlyThePlantedFaultReported({"a game on is playable", "controls hidden whenever they show",
                                       {"click 3D Menus/Main/Singleplayer", "click Menus/Arcade/Practice", "play on"}, EveryFrame([] {
                                           if (Controller* c = FindObjectOfType<Controller>(); c && c->Visible()) c->Hide(true);
                                       })});
}

// Whenever the title's main menu shows, what a fresh start shows stands on the court and nothing more,
// after menus alone too.
TEST(CrawlInvariants, NothingLeftOnTheTitleCourt) {
    ExpectOnlyThePlantedFaultReported({"nothing left on the title court", "a copy of the title's player", kSettingsAndBack,
                                       [] {
                                           Player* title = GameState::i()->MainPlayer().get();
                                           if (!title) title = FindObjectOfType<Player>();
                                           Instantiate(title->gameObject());
                                       }});
}

TEST(CrawlInvariants, TheMainMenuStandsAlone) {
    ExpectOnlyThePlantedFaultReported({"the main menu stands alone", "the links screen shown with the main menu",
                                       kSettingsAndBack, EveryFrame([] {
                                           UIScreen* main = UIScreen::Find("3D Menus/Main");
                                           UIScreen* links = UIScreen::Find("Menus/More Games");
                                           if (main && links && main->Visible() && !links->Visible()) links->Show();
                                       })});
}

TEST(CrawlInvariants, AMenuOffersAWayBack) {
    ExpectOnlyThePlantedFaultReported({"a menu offers a way back", "the store without its back button",
                                       {"click 3D Menus/Main/Store"}, EveryFrame([] {
                                           TitleManager* title = FindObjectOfType<TitleManager>();
                                           if (title && title->state == MenuState::Store && title->backButton)
                                               title->backButton->SetActive(false);
                                       })});
}

// The settings keep themselves up once shown: their Done and the back key lead nowhere.
TEST(CrawlInvariants, NoDeadEnd) {
    ExpectOnlyThePlantedFaultReported({kNoDeadEnd, "settings that never close", {"click 3D Menus/Main/Settings"},
                                       EveryFrame([trapped = false]() mutable {
                                           TitleManager* title = FindObjectOfType<TitleManager>();
                                           UIScreen* settings = UIScreen::Find("Menus/Settings");
                                           if (!title || !settings) return;
                                           trapped = trapped || settings->Visible();
                                           if (!trapped) return;
                                           TitleManager::ConsumeBackKey();
                                           if (!settings->Visible()) settings->Show();
                                           UIScreen::Hide("3D Menus/Main");
                                           title->state = MenuState::Settings;
                                       })});
}

// The title figure's face stops blinking while the store is open: back on the main menu from the
// settings a second time, the menu runs less than it did the first time.
TEST(CrawlInvariants, ASecondVisitShowsWhatTheFirstDid) {
    ExpectOnlyThePlantedFaultReported({"a second visit shows what the first did", "the title face's routines stop in the store",
                                       {"click 3D Menus/Main/Settings", "click Menus/Settings/Done", "click 3D Menus/Main/Store",
                                        "click Back Button", "click 3D Menus/Main/Settings", "click Menus/Settings/Done"},
                                       EveryFrame([] {
                                           TitleManager* title = FindObjectOfType<TitleManager>();
                                           Player* figure = title ? title->TitlePlayer() : nullptr;
                                           PlayerFace* face = figure ? figure->GetComponentInChildren<PlayerFace>() : nullptr;
                                           if (face && title->state == MenuState::Store) face->StopAllRoutines();
                                       })});
}

// The app's own quit while a dialog waits, then a new start on the same data: a balance the game never
// saved is lost at the quit, and a start that rewrites the saved coins does not show what was saved.
TEST(CrawlInvariants, AQuitKeepsWhatTheGameEarnedAndTheNextStartShowsIt) {
    struct Case {
        const char* invariant;
        const char* fault;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"the store holds what the game earned", "coins given and never saved",
         [] { CurrencyManager::i()->amount += 100; }},
        {"the next start shows what the store holds", "each start halves the saved coins",
         [] { CloudPrefs::SetIntX("Currency", CloudPrefs::GetIntX("Currency", 0) / 2); }},
    };
    for (const Case& c : cases)
        for (const bool planted : {false, true}) {
            Crawler crawler;
            crawler.saved = [] { CloudPrefs::SetIntX("Currency", 5000); };
            if (planted) crawler.planted = c.plant;
            ASSERT_TRUE(crawler.Open());
            crawler.Do(CrawlAction::Parse("click 3D Menus/Widgets/Reward Box"));
            ASSERT_TRUE(crawler.QuitAndStartAgain());
            EXPECT_EQ(Reported(crawler, c.invariant), planted)
                << c.invariant << (planted ? ", planted: " : ", as shipped (planted: ") << c.fault << (planted ? "" : ")")
                << "\n" << crawler.Report();
        }
}

// Each check is counted where it applied: a menu and back checks no game, no dialog, no purchase.
TEST(CrawlInvariants, EachCheckIsCountedOnlyWhereItApplied) {
    Crawler crawler;
    ASSERT_TRUE(crawler.Open());
    crawler.Do(CrawlAction::Parse("click 3D Menus/Main/Settings"));
    crawler.Do(CrawlAction::Parse("click Menus/Settings/Done"));
    crawler.Do(CrawlAction::Parse("tab"));
    const std::map<std::string, size_t> expected = {
        {"no error line in the log", 3},         // every step
        {"no dead button", 2},                   // the two clicks
        {"a menu offers a way back", 1},         // the settings
        {"the main menu stands alone", 2},       // after Done and after the Tab
        {"nothing left on the title court", 2},  // the same two
    };
    EXPECT_EQ(crawler.checks(), expected);
    EXPECT_EQ(crawler.ChecksRun(), 10u);
}

}  // namespace
}  // namespace cs::test
