/*
 * Checks who ends up on court when a game starts: how many players there are, and each one's id,
 * number, team, side and partner. Each test sets its inputs first (an opponents list, an online
 * manager, a game type), because the roster is built inside PlayerManager's NewGame, and then
 * reads the result from GameState's player list. The list and the managers are singletons living
 * in the fixture's world, so a second game in one test replaces the first one's roster. The later
 * tests cover bots added to a running game, teammate names and the big-heads switch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TeamMatchManager.h"
#include "online/MultiplayerManager.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

class Roster : public ::testing::Test {
protected:
    // The managers are fetched after the world is built, since the world supplies them. A failed
    // assertion here stops the test body from running on null pointers.
    void SetUp() override {
        world = std::make_unique<PlayerWorld>();
        ASSERT_TRUE(world->ok());
        pm = PlayerManager::i();
        gs = GameState::i();
        ASSERT_TRUE(pm && gs);
    }
    // Copies plain pointers out of the list's references. Call it again after each NewGame or
    // RemoveBot, as an earlier copy does not follow the change.
    std::vector<Player*> Players() {
        std::vector<Player*> out;
        for (const Ref<Player>& r : gs->Players) out.push_back(r.get());
        return out;
    }
    // The type must be set before the roster is built. The frame stepped afterwards lets the new
    // players run their first update before a test looks at them.
    void NewGame(GameType t) {
        gs->GameType = t;
        pm->NewGame();
        world->Step();
    }

    // Declared before the world so that it is destroyed after it: preferences written during the
    // world's teardown still land in the sandbox.
    PrefsSandbox sandbox;
    std::unique_ptr<PlayerWorld> world;
    PlayerManager* pm = nullptr;
    GameState* gs = nullptr;
};

TEST_F(Roster, AnArcadeGameHasTheMainPlayerItsPartnerAndTheNextOpponentsPair) {
    TeamMatchManager* tm = TeamMatchManager::i();
    // The first entry is the next opponent, so team 1004 supplies players 2 and 3.
    tm->opponentsList = {1004, 1001, 1002, 1003, 1100};
    NewGame(GameType::Arcade);
    const std::vector<Player*> ps = Players();
    ASSERT_EQ(ps.size(), 4u);
    CharacterManager* cm = CharacterManager::i();
    const Team* opp = cm->TeamForID(1004);
    struct Expect {
        int id, num, team;
        float side;
        bool bot;
    } expected[] = {{1000, 0, 0, 1, false}, {1001, 1, 0, 1, true}, {opp->players[0], 2, 1, -1, true},
                    {opp->players[1], 3, 1, -1, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ps[i]->id, expected[i].id);
        EXPECT_EQ(ps[i]->PlayerNum(), expected[i].num);
        EXPECT_EQ(ps[i]->TeamNum(), expected[i].team);
        EXPECT_EQ(ps[i]->CourtSide(), expected[i].side);
        EXPECT_EQ(ps[i]->computerControlled, expected[i].bot);
        EXPECT_EQ(ps[i]->GetComponent<Bot>() != nullptr, expected[i].bot);
    }
    EXPECT_EQ(gs->MainPlayer().get(), ps[0]);
    EXPECT_EQ(ps[0]->Teammate(), ps[1]);
    EXPECT_EQ(ps[2]->Teammate(), ps[3]);
    // The target follows the court side: side 1 attacks the right basket, side -1 the left.
    EXPECT_EQ(ps[0]->TargetBasket(), CourtManager::i()->RightBasket());
    EXPECT_EQ(ps[2]->TargetBasket(), CourtManager::i()->LeftBasket());
    EXPECT_NE(ps[1]->gameObject()->name().find(" (Teammate)"), std::string::npos);
    EXPECT_NE(ps[3]->gameObject()->name().find(" (Opponent 2)"), std::string::npos);
    EXPECT_EQ(pm->PlayerForNum(2), ps[2]);
    EXPECT_EQ(pm->PlayersForTeamNum(1), (std::vector<Player*>{ps[2], ps[3]}));
    EXPECT_EQ(pm->MainPlayerForOtherTeam(), ps[2]);
}

TEST_F(Roster, OtherGameTypesBuildTheirOwnRosters) {
    struct Case {
        GameType type;
        size_t count;
    } cases[] = {{GameType::ArcadeOneOnOne, 2}, {GameType::Practice, 1}, {GameType::Hotspots, 1},
                 {GameType::Tutorial, 1},       {GameType::HorseMP, 1},  {GameType::Challenge, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        NewGame(c.type);
        ASSERT_EQ(gs->Players.size(), c.count);
        Player* main = Players()[0];
        EXPECT_EQ(main->PlayerNum(), 0);
        EXPECT_EQ(main->TeamNum(), 0);
        if (c.type == GameType::ArcadeOneOnOne) {
            Player* o = Players()[1];
            // The lone opponent takes number 2, as the first opponent does in a four-player game,
            // and number 1 stays empty because it belongs to the main player's partner.
            EXPECT_EQ(o->PlayerNum(), 2);
            EXPECT_EQ(o->TeamNum(), 1);
            EXPECT_NE(o->id, 1000);
            EXPECT_NE(o->id, 1001);
            EXPECT_EQ(pm->PlayerForNum(1), nullptr);
        }
        if (c.type == GameType::Tutorial) {
            EXPECT_EQ(main->transform()->position(), (Vector3{14.0f, 0.0f, 0.0f}));
        }
    }
}

TEST_F(Roster, TheNonServingDeviceOfAnOnlineShootoutPlaysTeamOneAsNumberTwo) {
    MultiplayerGameManager* mg = FindObjectOfType<MultiplayerGameManager>();
    ASSERT_TRUE(mg);
    mg->multiplayerGame = true;
    mg->opponentSelectedCharacter = 1006;
    mg->opponentSelectedShoes = 2001;
    MultiplayerManager* mm = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
    // Must be set before NewGame, which reads the role to hand out teams and numbers. The local
    // player is still first in the list, but as number 2 of team 1.
    mm->isServer = false;
    NewGame(GameType::ShootoutMP);
    ASSERT_EQ(gs->Players.size(), 2u);
    Player* main = Players()[0];
    Player* opp = Players()[1];
    EXPECT_EQ(main->TeamNum(), 1);
    EXPECT_EQ(main->PlayerNum(), 2);
    EXPECT_EQ(opp->TeamNum(), 0);
    EXPECT_EQ(opp->PlayerNum(), 0);
    // Both shooters share side 1 here, unlike an arcade game, where the teams face opposite sides.
    EXPECT_EQ(main->CourtSide(), 1.0f);
    EXPECT_EQ(opp->CourtSide(), 1.0f);
    EXPECT_FALSE(opp->computerControlled);
    EXPECT_EQ(opp->id, 1006);
    EXPECT_EQ(mm->serverPlayer.get(), opp);
    EXPECT_EQ(mm->clientPlayer.get(), main);
    EXPECT_EQ(pm->OpponentID(), 1006);
    EXPECT_TRUE(world->log().Contains("setting up char: 1006"));
}

TEST_F(Roster, AddedBotsAreNumberThreeAndPairOnlyWithTheMainPlayersTeam) {
    NewGame(GameType::Practice);
    Bot* mate = pm->AddBot({5, 0, 5}, 0, 1004);
    ASSERT_TRUE(mate);
    Player* main = Players()[0];
    EXPECT_EQ(mate->GetPlayer()->PlayerNum(), 3);
    EXPECT_EQ(main->Teammate(), mate->GetPlayer());
    EXPECT_EQ(mate->GetPlayer()->Teammate(), main);
    Bot* foe = pm->AddBot({-5, 0, 5}, 1);
    // Added bots share number 3, so with two of them the number does not identify one player.
    EXPECT_EQ(foe->GetPlayer()->PlayerNum(), 3);
    EXPECT_EQ(foe->GetPlayer()->Teammate(), nullptr);
    EXPECT_EQ(main->Teammate(), mate->GetPlayer());
    pm->RemoveBot(foe->GetPlayer());
    EXPECT_EQ(gs->Players.size(), 2u);
}

TEST_F(Roster, ATeamMatchOpponentMissingFromTheTablesStillGivesAFullRoster) {
    TeamMatchManager* tm = TeamMatchManager::i();
    tm->opponentsList = {4242};
    NewGame(GameType::Arcade);
    ASSERT_EQ(gs->Players.size(), 4u);
    EXPECT_TRUE(world->log().Contains("Couldn't find team for id: 4242"));
    for (Player* p : Players()) EXPECT_TRUE(p != nullptr);
}

// The last character is raised by one wherever it occurs: in "a1b1" it is '1', so both digits
// become '2', while "Ace" has a single 'e' to turn into 'f'. An empty name has no last character
// and comes back empty.
TEST_F(Roster, TeammateNamesBumpTheLastCharacterEverywhere) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Player 1", "Player 2"}, {"a1b1", "a2b2"}, {"Ace", "Acf"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(PlayerManager::TeammateNameFor(c.in), c.out) << c.in;
}

TEST_F(Roster, BigHeadsAreResetOnceThenKeptAndEveryPlayerFollowsTheSwitch) {
    // The marker is already stored once the world is up, before any game starts.
    EXPECT_EQ(CloudPrefs::GetIntX("BigHeadsOnce", 0), 1002);
    NewGame(GameType::ArcadeOneOnOne);
    pm->SetBigHeads(true);
    EXPECT_EQ(CloudPrefs::GetInt("BigHeads", 0), 1);
    world->StepSeconds(0.5f);
    for (Player* p : Players())
        EXPECT_FLOAT_EQ(p->animator->GetBoneTransform(HumanBodyBones::Head)->localScale().x, 2.0f);
    // The B key toggles it back.
    world->Key(KeyCode::B, true);
    // The key has to stay down across a frame so that the update sees the press.
    world->Step();
    world->Key(KeyCode::B, false);
    world->StepSeconds(0.5f);
    EXPECT_FALSE(pm->bigHeads);
    for (Player* p : Players())
        EXPECT_FLOAT_EQ(p->animator->GetBoneTransform(HumanBodyBones::Head)->localScale().x, 1.0f);
}

}  // namespace
}  // namespace cs::test
