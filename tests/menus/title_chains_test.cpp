// Chains a player makes across the title's screens, on the shipped title scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/CurrencyManager.h"
#include "menus/EndGameScreen.h"
#include "menus/LevelingScreen.h"
#include "menus/MissionsScreen.h"
#include "menus/FloatingTeam.h"
#include "menus/Playerboard.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchScreen.h"
#include "modes/Tutorial.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "players/PlayerManager.h"
#include "players/Team.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"
#include "simulation/Cone.h"
#include "simulation/Hotspot.h"
#include "ui/UIScreen.h"
#include "ui/DunkBarUI.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace cs::test {
namespace {

class TitleChains : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(OpenTitleSceneForHotspots(world)); }

    void Click(GameObject* go) { ASSERT_TRUE(ClickUi(world, go)); }
    void Click(const std::string& path) { Click(world.Find(path)); }
    GameObject* TileOf(int teamID) {
        return world.In([&]() -> GameObject* {
            auto* teams = static_cast<TeamsScreen*>(Playerboard::i()->teamsScreen.get());
            for (const Ref<FloatingTeam>& tile : teams->teamList)
                if (tile && tile->teamNum == teamID) return tile->gameObject();
            return nullptr;
        });
    }
    Dialog* Asking() {
        return world.In([] {
            Dialog* d = DialogManager::i()->twoButtonDialog.get();
            return d && d->Visible() ? d : nullptr;
        });
    }

    /// Frames until done holds (true) or the seconds run out, the robot finger playing and answering
    /// the screens on the way.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (world.In(done)) return true;
            world.In([&] { finger.Step(); });
            world.Step();
        }
        return world.In(done);
    }
    void LetGo() {
        world.In([&] { finger.LiftAll(); });
        world.Step(2);
    }
    /// The title's Hotspots game, a short one, played to its results.
    void PlayHotspotsToTheResults() {
        Click("3D Menus/Main/Hotspots");
        world.StepSeconds(0.5f);
        world.In([] { HotspotsGameManager::i()->hotspotsGameTime = 6.0f; });
        Click("Menus/Hotspots/Play Hotspots");
        ASSERT_TRUE(PlayUntil(EndScreenShown, 60.0f)) << "the short game ends";
        LetGo();
        world.StepSeconds(2.0f);  // the results come in and their buttons listen
    }
    /// The title's practice or Hotspots game, from the main menu until it plays.
    void StartFromTheTitle(GameType type) {
        if (type == GameType::Practice) {
            Click("3D Menus/Main/Singleplayer");
            world.StepSeconds(0.5f);
            Click("Menus/Arcade/Practice");
        } else {
            Click("3D Menus/Main/Hotspots");
            world.StepSeconds(0.5f);
            Click("Menus/Hotspots/Play Hotspots");
        }
        ASSERT_TRUE(world.StepUntil([type] { return GameState::i()->GameActive && GameState::i()->GameType == type; }, 15.0f));
    }
    /// The pause button, then the pause screen's Quit, until the title's main menu is back.
    void QuitFromThePause() {
        world.StepSeconds(0.5f);
        Click("HUD/Header Anchor/Header/Pause Button");
        world.StepSeconds(0.5f);
        Click("Pause/Quit");
        ASSERT_TRUE(world.StepUntil(AtTheMainMenu, 8.0f)) << "the quit goes back to the title";
        world.StepSeconds(0.5f);
    }
    void BackKey() {
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.Step();
    }
    /// The title shows the screen of its menu state, and the way back only where it leads somewhere.
    void ExpectTheScreenOfTheState() {
        world.In([] {
            TitleManager* title = TitleManager::i();
            const bool store = title->state == MenuState::Store;
            ASSERT_TRUE(store || title->state == MenuState::Main) << static_cast<int>(title->state);
            EXPECT_EQ(Playerboard::i()->Visible(), store) << "the store's screen";
            EXPECT_EQ(GameObject::Find("3D Menus/Main")->GetComponent<UIScreen>()->Visible(), !store) << "the main menu";
            EXPECT_EQ(title->ShouldShowBackButton(), store) << "the back button";
            EXPECT_FALSE(AppEvents::quitRequested);
        });
    }
    /// From the store or the main menu: the back key leads to the main menu, where it stays.
    void BackToTheMainMenu() {
        if (world.In([] { return TitleManager::i()->state != MenuState::Main; })) BackKey();
        EXPECT_TRUE(world.StepUntil(AtTheMainMenu, 2.0f));
        world.StepSeconds(1.0f);
        EXPECT_TRUE(world.In(AtTheMainMenu)) << "the main menu stays";
        EXPECT_FALSE(world.In([] { return static_cast<bool>(AppEvents::quitRequested); }));
    }
    /// How far toward the meter's "dunk ready" orange its tint goes over these seconds (0 white, 1 orange).
    float MeterOrangeOver(float seconds) {
        float most = 0.0f;
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            world.Step();
            const Color tint = world.In([] { return DunkBarUI::i()->controllerBar->material()->GetColor("_MainColor"); });
            most = std::max(most, (1.0f - tint.b) / (1.0f - 0x26 / 255.0f));
        }
        return most;
    }
    static bool AtTheMainMenu() {
        return TitleManager::Exists() && TitleManager::i()->state == MenuState::Main &&
               GameObject::Find("3D Menus/Main")->GetComponent<UIScreen>()->Visible();
    }
    static bool EndScreenShown() { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; }
    static bool Playing() { return GameState::i()->GameActive && HotspotsGameManager::i()->RoundActive(); }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    RobotFinger finger;
};

// The question names one team; taps on the store behind it must not change what its answer buys.
TEST_F(TitleChains, WhileTheStoreAsksAboutATeamTheTilesBehindTheQuestionTakeNoTaps) {
    constexpr int kAsked = 1001, kOther = 1002;
    world.In([] { CurrencyManager::i()->Give(5000); });
    const int coins = world.In([] { return CurrencyManager::i()->Amount(); });
    const int price = world.In([] { return CharacterManager::i()->TeamForID(kAsked)->cost; });
    ASSERT_FALSE(world.In([] { return CharacterManager::i()->TeamUnlocked(kAsked) || CharacterManager::i()->TeamUnlocked(kOther); }));
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.5f);
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    Click(TileOf(kAsked));
    world.StepSeconds(0.25f);
    Click("Menus/Store/Unlock Panel/Unlock Button");
    world.StepSeconds(0.5f);
    Dialog* question = Asking();
    ASSERT_NE(question, nullptr) << "the store asks to confirm";

    Click(TileOf(kOther));
    world.StepSeconds(0.25f);
    ASSERT_EQ(Asking(), question) << "the question stays up";
    EXPECT_EQ(world.In([] {
                  auto* teams = static_cast<TeamsScreen*>(Playerboard::i()->teamsScreen.get());
                  return teams->selectedTeam ? teams->selectedTeam->teamNum : -1;
              }),
              kAsked)
        << "a tap behind the question changed the selection";
    Click(world.In([&] { return question->transform()->Find("Panel/Button 1")->gameObject(); }));
    world.StepSeconds(0.5f);
    world.In([&] {
        EXPECT_TRUE(CharacterManager::i()->TeamUnlocked(kAsked));
        EXPECT_FALSE(CharacterManager::i()->TeamUnlocked(kOther)) << "the answer bought a team the question never named";
        EXPECT_EQ(CurrencyManager::i()->Amount(), coins - price);
    });
    sandbox.Restart();
    const std::vector<int> saved = CloudPrefs::GetIntArray("UnlockedTeams");
    EXPECT_NE(std::find(saved.begin(), saved.end(), kAsked), saved.end());
    EXPECT_EQ(std::find(saved.begin(), saved.end(), kOther), saved.end());
}

// The title's question stands beside the main menu: its buttons take the taps, the menu's do not.
TEST_F(TitleChains, WhileTheTitleAsksAboutAVideoTheMainMenuTakesNoTaps) {
    world.StepSeconds(1.0f);
    Click("3D Menus/Widgets/Reward Box");
    world.StepSeconds(0.5f);
    Dialog* question = Asking();
    ASSERT_NE(question, nullptr);
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.0f);
    EXPECT_EQ(world.In([] { return TitleManager::i()->state; }), MenuState::Main) << "the menu behind the question opened the store";
    EXPECT_FALSE(world.In([] { return Playerboard::i()->Visible(); }));
    Click(world.In([&] { return question->transform()->Find("Panel/Cancel Button")->gameObject(); }));
    world.StepSeconds(0.5f);
    EXPECT_EQ(Asking(), nullptr) << "No Thanks answers it";
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.5f);
    EXPECT_EQ(world.In([] { return TitleManager::i()->state; }), MenuState::Store) << "the menu listens again";
}

// The results' Stats button swaps the board for the missions card; a replay from there plays a game
// with its controls and its balls.
TEST_F(TitleChains, AReplayAfterTheResultsStatsPutsTheMissionsCardAwayAndPlays) {
    PlayHotspotsToTheResults();
    Click("End Game/Challenges/Stats");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(world.In([] { return MissionsScreen::i()->Visible(); })) << "Stats shows the missions card";
    Click("End Game/Challenges/Replay");
    ASSERT_TRUE(world.StepUntil(Playing, 15.0f)) << "the replay starts a round";
    world.In([] {
        EXPECT_FALSE(MissionsScreen::i()->Visible()) << "the card stays over the new game";
        EXPECT_TRUE(Controller::i()->Visible()) << "the new game has its controls";
    });
    EXPECT_TRUE(PlayUntil([] { return GameState::i()->MainPlayer()->HoldingBall() != nullptr; }, 10.0f))
        << "the racks give the player a ball";
}

// On the title court the results' missions card offers no Continue: nothing there waits for it.
TEST_F(TitleChains, TheMissionsCardOfTheResultsOnTheTitleCourtOffersNoContinue) {
    PlayHotspotsToTheResults();
    Click("End Game/Challenges/Stats");
    world.StepSeconds(0.5f);
    world.In([] {
        ASSERT_TRUE(MissionsScreen::i()->Visible()) << "Stats shows the missions card";
        EXPECT_FALSE(MissionsScreen::i()->continueButton->Visible());
    });
}

// "LEVEL COMPLETE!" heads the level bar of the game that levelled up only: the next game's bar is
// headed as it was before.
TEST_F(TitleChains, AfterALevelUpTheNextGamesLevelBarKeepsItsOwnHeader) {
    const std::string header = world.In([] {
        LevelingScreen::i()->currentSize = 0.979f;  // one basket short of the next level
        return LevelingScreen::i()->headerText->text();
    });
    PlayHotspotsToTheResults();
    ASSERT_EQ(world.In([] { return LevelingScreen::i()->CurrentLevel(); }), 2) << "the game levelled up";
    Click("End Game/Challenges/Replay");
    ASSERT_TRUE(world.StepUntil(Playing, 15.0f));
    world.In([] { HotspotsGameManager::i()->hotspotsGameTime = 6.0f; });
    ASSERT_TRUE(PlayUntil([] { return LevelingScreen::i()->Visible(); }, 60.0f)) << "the next game's level bar";
    EXPECT_EQ(world.In([] { return LevelingScreen::i()->headerText->text(); }), header);
}

// The bots the practice court's signs add belong to that game: a retry starts without them, and a
// quit leaves none of them on the title court.
TEST_F(TitleChains, ThePracticeBotsGoWithTheirGameAtARetryAndAQuit) {
    StartFromTheTitle(GameType::Practice);
    for (const char* exit : {"Pause/Retry", "Pause/Quit"}) {
        SCOPED_TRACE(exit);
        world.StepSeconds(1.0f);  // the signs take presses after their first moment
        ASSERT_TRUE(ClickThrough(world, "Add Teammate", "MainCamera"));
        ASSERT_TRUE(ClickThrough(world, "Add Opponent", "MainCamera"));
        const std::vector<Ref<Player>> bots = world.In([] {
            std::vector<Ref<Player>> out{GameState::i()->MainPlayer()->Teammate()};
            for (Player* p : PlayerManager::i()->PlayersForTeamNum(1)) out.push_back(p);
            return out;
        });
        ASSERT_EQ(bots.size(), 2u);
        ASSERT_TRUE(bots[0] && bots[1]) << "the signs add a teammate and an opponent";
        Click("HUD/Header Anchor/Header/Pause Button");
        world.StepSeconds(0.5f);
        Click(exit);
        if (exit == std::string("Pause/Retry"))
            ASSERT_TRUE(world.StepUntil([] { return GameState::i()->GameActive; }, 15.0f)) << "the retry plays";
        else
            ASSERT_TRUE(world.StepUntil(AtTheMainMenu, 8.0f)) << "the quit goes back to the title";
        world.StepSeconds(0.5f);
        for (const Ref<Player>& bot : bots) EXPECT_FALSE(bot) << "a bot of the last game is still on the court";
    }
}

// A game left with a full dunk meter: the next game's meter is empty and white, not pulsing orange.
TEST_F(TitleChains, AfterAGameLeftWithAFullDunkMeterTheNextGamesMeterIsEmptyAndStill) {
    struct Case {
        GameType type;
        const char* exit;
    };
    for (const Case& c : {Case{GameType::Practice, "Pause/Retry"}, Case{GameType::Hotspots, "End Game/Challenges/Replay"}}) {
        SCOPED_TRACE(c.exit);
        if (c.type == GameType::Practice)
            StartFromTheTitle(GameType::Practice);
        else
            PlayHotspotsToTheResults();
        world.In([] { GameState::i()->MainPlayer()->SetDunkPower(1.0f); });
        ASSERT_GT(MeterOrangeOver(1.5f), 0.5f) << "a full meter pulses";
        if (c.type == GameType::Practice) {
            Click("HUD/Header Anchor/Header/Pause Button");
            world.StepSeconds(0.5f);
        }
        Click(c.exit);
        ASSERT_TRUE(world.StepUntil([] { return GameState::i()->GameActive; }, 15.0f)) << "the next game plays";
        EXPECT_LT(MeterOrangeOver(1.5f), 0.01f) << "the new game's meter pulses";
        EXPECT_EQ(world.In([] { return DunkBarUI::i()->CurrentSize(); }), 0.0f);
        QuitFromThePause();
    }
}

// The tutorial left from its pause screen while a tip waits: the retried run and the title's main
// menu show no tip of the run left behind.
TEST_F(TitleChains, ATutorialLeftWhileItsTipWaitsTakesTheTipWithIt) {
    const auto tipUp = [] { return Tutorial::Showing(); };
    Click("3D Menus/Main/Settings");
    world.StepSeconds(0.5f);
    Click("Menus/Settings/Tutorial");
    ASSERT_TRUE(world.StepUntil(tipUp, 20.0f)) << "the first tip";
    for (const char* exit : {"Pause/Retry", "Pause/Quit"}) {
        SCOPED_TRACE(exit);
        world.StepSeconds(0.5f);
        Click("HUD/Header Anchor/Header/Pause Button");
        world.StepSeconds(0.5f);
        Click(exit);
        if (exit == std::string("Pause/Retry")) {
            world.Step();
            EXPECT_FALSE(world.In(tipUp)) << "the left run's tip over the new run";
            EXPECT_FALSE(world.In([] { return Tutorial::i()->WaitingOnAction(); }));
            ASSERT_TRUE(world.StepUntil(tipUp, 20.0f)) << "the retried run shows its own first tip";
        } else {
            // Leaving the tutorial launches the title as at a first start: its pan, then the main menu.
            LaunchPastTitlePan(world);
            ASSERT_TRUE(world.StepUntil(AtTheMainMenu, 8.0f)) << "the quit goes back to the title";
            EXPECT_FALSE(world.In(tipUp)) << "the left run's tip over the main menu";
            EXPECT_FALSE(world.In([] { return Tutorial::i()->WaitingOnAction(); }));
        }
    }
}

// The title's Scores after a game played on the title court: Done returns to the main menu.
TEST_F(TitleChains, AfterAGameOnTheTitleCourtTheScoresDoneReturnsToTheMainMenu) {
    for (GameType type : {GameType::Hotspots, GameType::Practice}) {
        SCOPED_TRACE(GameTypeName(type));
        StartFromTheTitle(type);
        QuitFromThePause();
        Click("3D Menus/Main/Scores");
        world.StepSeconds(1.0f);
        ASSERT_TRUE(world.In([] { return GameObject::Find("Menus/Stats")->GetComponent<UIScreen>()->Visible(); }));
        Click("Menus/Stats/Done");
        EXPECT_TRUE(world.StepUntil(AtTheMainMenu, 2.0f)) << "Done left an empty title";
        world.StepSeconds(0.5f);
    }
}

// A quit mid-round leaves the title court as the title had it: no round, no hotspot, no cones.
TEST_F(TitleChains, AHotspotsGameQuitMidRoundLeavesNothingOfItOnTheTitleCourt) {
    StartFromTheTitle(GameType::Hotspots);
    ASSERT_TRUE(world.StepUntil([] { return !FindObjectsOfType<Hotspot>().empty(); }, 10.0f)) << "the round puts its hotspot out";
    QuitFromThePause();
    world.StepSeconds(1.0f);  // cones sink away
    world.In([] {
        EXPECT_FALSE(HotspotsGameManager::i()->RoundActive());
        EXPECT_TRUE(FindObjectsOfType<Hotspot>().empty());
        EXPECT_TRUE(FindObjectsOfType<Cone>().empty());
    });
}

// The pre-match screen replaces a next opponent that is the player's own team; the court scene the
// match is played in knows the replacement.
TEST_F(TitleChains, AnOpponentThePreMatchScreenReplacesIsTheOneTheMatchIsPlayedAgainst) {
    const int own = world.In([] {
        CharacterManager* catalogue = CharacterManager::i();
        return catalogue->TeamForCharID(catalogue->SelectedCharacterID())->id;
    });
    world.In([own] {
        // The player's own team is up next, as after he switched to a team on his list.
        TeamMatchManager* series = TeamMatchManager::i();
        series->opponentsList[0] = own;
        CloudPrefs::SetIntArray("TeamMatchOpponents", series->opponentsList);
    });
    Click("3D Menus/Main/Singleplayer");
    world.StepSeconds(0.5f);
    Click("Menus/Arcade/Team Match");
    world.StepSeconds(1.0f);
    ASSERT_TRUE(world.In([] { return TeamMatchScreen::i() && TeamMatchScreen::i()->Visible(); }));
    const int next = world.In([] { return TeamMatchManager::i()->NextOpponent(); });
    ASSERT_NE(next, own) << "the screen picks another opponent";
    Click("Team Match UI/Screens/Team Match Screen/Play");
    ASSERT_TRUE(world.StepUntil([] { return GameState::i()->GameActive; }, 20.0f)) << "the match starts in the court scene";
    world.In([&] {
        EXPECT_NE(SceneManager::Get().GetSceneByName("Court-" + std::to_string(next)), nullptr) << "the opponent's court";
        EXPECT_EQ(SceneManager::Get().GetSceneByName("Court-" + std::to_string(own)), nullptr) << "the player's own court";
        EXPECT_EQ(TeamMatchManager::i()->NextOpponent(), next);
        const Team* them = CharacterManager::i()->TeamForCharID(PlayerManager::i()->OpponentID());
        ASSERT_NE(them, nullptr);
        EXPECT_EQ(them->id, next) << "the match is played against the replacement";
    });
}

// The back key while the store comes in: the title settles on the screen of its state, and the next
// back key leads to the main menu rather than out of the game.
TEST_F(TitleChains, TheBackKeyWhileTheStoreComesInLeavesTheTitleOnTheScreenOfItsState) {
    world.StepSeconds(1.0f);
    for (float moment : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(moment);
        Click("3D Menus/Main/Store");
        world.StepSeconds(moment);
        BackKey();
        world.StepSeconds(1.5f);
        ExpectTheScreenOfTheState();
        BackToTheMainMenu();
    }
}

// The back key while the title comes back from a game quit from its pause screen: the title still
// ends on its main menu, which stays, and the back key there is the one that quits.
TEST_F(TitleChains, TheBackKeyWhileTheTitleComesBackFromAGameLeavesItOnTheMainMenu) {
    for (float moment : {0.6f, 1.2f, 1.8f}) {  // seconds after the pause screen's Quit
        SCOPED_TRACE(moment);
        StartFromTheTitle(GameType::Practice);
        world.StepSeconds(0.5f);
        Click("HUD/Header Anchor/Header/Pause Button");
        world.StepSeconds(0.5f);
        Click("Pause/Quit");
        world.StepSeconds(moment);
        BackKey();
        ASSERT_TRUE(world.StepUntil(AtTheMainMenu, 8.0f)) << "the title comes back";
        world.StepSeconds(1.5f);
        ExpectTheScreenOfTheState();
        EXPECT_TRUE(world.In(AtTheMainMenu)) << "the main menu stays";
        BackKey();
        EXPECT_TRUE(world.In([] { return static_cast<bool>(AppEvents::quitRequested); })) << "back on the main menu quits";
        world.In([] { AppEvents::quitRequested = false; });
    }
}

}  // namespace
}  // namespace cs::test
