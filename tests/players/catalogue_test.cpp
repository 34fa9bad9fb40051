/*
 * Checks what the character catalogue makes of the saved preferences: what is owned at first, what
 * survives a restart, how unknown ids are read and how random picks are weighed. The usual path is
 * to change something through the CharacterManager or write a preference directly, call Boot, and
 * read the result back from a newly loaded manager. The draw tests skip the restart: they change
 * the manager's lists in memory and count many picks. Pointers taken from cm belong to the world
 * before the next Boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "modes/TutorialManager.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // The old world goes first, then the sandbox restarts, and the new world loads last. What the
    // new manager knows can therefore only come from what was saved. cm is fetched again because
    // the old one died with its world.
    void Boot() {
        world.reset();
        sandbox.Restart();
        world = std::make_unique<TestWorld>(ContentDir());
        ASSERT_TRUE(world->Load("Player Workshop"));
        cm = CharacterManager::i();
        ASSERT_TRUE(cm);
    }
    // Leaves no locked item to win, so later draws can give nothing but coins.
    void UnlockEverything() {
        for (const Team& t : cm->teams) cm->UnlockTeam(t.id);
        for (const Shoes& s : cm->shoes) cm->UnlockShoes(s.id);
        for (const BallItem& b : cm->balls) cm->UnlockBall(b.id);
        for (const Dunk& d : cm->dunks) cm->UnlockDunk(d.id);
    }
    // Counts n draws by (type, number). For type 0 the number is an amount of coins, so {0, 250}
    // is 250 coins; for the others it is an item id, as in dunk {1, 1002} or ball {4, 1005}.
    std::map<std::pair<int, int>, int> Draws(bool multiplayer, int n) {
        std::map<std::pair<int, int>, int> seen;
        for (int i = 0; i < n; ++i) {
            const PossibleReward r = cm->PossibleReward(multiplayer);
            ++seen[{static_cast<int>(r.type), r.number}];
        }
        return seen;
    }

    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
    CharacterManager* cm = nullptr;
};

TEST_F(Catalogue, FirstStartOwnsTheDefaultsAndAnUnlockSurvivesARestart) {
    EXPECT_EQ(cm->SelectedCharacterID(), 1000);
    EXPECT_EQ(cm->SelectedBallID(), 1000);
    EXPECT_EQ(cm->unlockedTeams, (std::vector<int>{1000}));
    EXPECT_EQ(cm->unlockedShoes, (std::vector<int>{1000, 1001}));
    EXPECT_EQ(cm->unlockedBalls, (std::vector<int>{1000}));
    EXPECT_EQ(cm->unlockedDunks, (std::vector<int>{1000}));

    const Team* t = cm->TeamForID(1003);
    ASSERT_TRUE(t);
    // Copied out as numbers because t points into the manager that Boot destroys.
    const int a = t->players[0], b = t->players[1];
    // Unlocking a team also unlocks its two players and the shoes that carry the players' ids.
    cm->UnlockTeam(1003);
    cm->SetSelectedCharacterID(a);
    Boot();
    EXPECT_TRUE(cm->TeamUnlocked(1003));
    EXPECT_TRUE(cm->ShoesUnlocked(a));
    EXPECT_TRUE(cm->ShoesUnlocked(b));
    EXPECT_TRUE(cm->PlayerUnlocked(a));
    EXPECT_EQ(cm->SelectedCharacterID(), a);
}

TEST_F(Catalogue, ATamperedSelectionReadsAsTheDefault) {
    cm->SetSelectedCharacterID(1005);
    // Written with SetString, past the manager and SetIntX. The value isn't accepted on the next
    // start, and neither 1007 nor the earlier 1005 comes back.
    CloudPrefs::SetString("SelectedCharacter", "1007");
    Boot();
    EXPECT_EQ(cm->SelectedCharacterID(), 1000);
}

// A content update may drop an item that a later one lists again: the saved ids stay saved, also
// through later writes of the same keys, and read as the defaults (or not at all) meanwhile.
TEST_F(Catalogue, SavedIdsTheCatalogueDoesNotListReadAsTheirDefaultsAndStaySaved) {
    CloudPrefs::SetIntX("SelectedCharacter", 9999);
    CloudPrefs::SetIntX("SelectedBall", 4242);
    // Team 1003 is listed and 77 isn't; the shoe table below mixes a known and an unknown entry in
    // the same way. One unknown id must not spoil its neighbours.
    CloudPrefs::SetIntArray("UnlockedTeams", {1003, 77});
    CloudPrefs::SetIntArray("UnlockedShoes", {-5});
    CloudPrefs::SetIntArray("UnlockedBalls", {31337});
    CloudPrefs::SetIntArray("UnlockedDunks", {8888});
    // Entries are joined by ";;", each a character, "::" and its shoes: character 1000 wears 5555,
    // character 1003 wears 2001.
    CloudPrefs::SetString("ShoesDict", "1000::5555;;1003::2001");
    Boot();
    EXPECT_EQ(cm->SelectedCharacterID(), 1000);
    EXPECT_EQ(cm->SelectedBallID(), 1000);
    EXPECT_TRUE(world->log().Contains("Unknown saved character: 9999"));
    EXPECT_EQ(cm->ShoesOnCharacter(1003).id, 2001) << "known worn shoes are kept";
    EXPECT_NE(cm->ShoesOnCharacter(1000).id, 5555) << "unknown worn shoes fall back to the character's own";
    for (const Team& t : cm->VisibleTeams()) EXPECT_NE(t.id, 77);
    // The one saved ball and the one saved dunk are both unlisted, so each draw has to fall back
    // to 1000.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cm->RandomUnlockedBall(), 1000) << "only balls the catalogue lists are played";
        EXPECT_EQ(cm->RandomUnlockedDunk(), 1000);
    }

    // Writes of the same keys, as a purchase, a fitting and a pick make them.
    cm->UnlockTeam(1001);
    cm->UnlockShoes(2002);
    cm->UnlockBall(1003);
    cm->UnlockDunk(1001);
    // Writes the entry for 1005, while the unknown one for 1000 has to stay in the same string.
    cm->SetCharacterShoes(1005, 2001);
    const auto has = [](const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); };
    EXPECT_TRUE(has(CloudPrefs::GetIntArray("UnlockedTeams"), 77));
    EXPECT_TRUE(has(CloudPrefs::GetIntArray("UnlockedShoes"), -5));
    EXPECT_TRUE(has(CloudPrefs::GetIntArray("UnlockedBalls"), 31337));
    EXPECT_TRUE(has(CloudPrefs::GetIntArray("UnlockedDunks"), 8888));
    EXPECT_NE(CloudPrefs::GetString("ShoesDict", "").find("1000::5555"), std::string::npos);
    Boot();
    // None of the writes above picked a character, so the raw saved value is still 9999 even
    // though it reads as 1000.
    EXPECT_EQ(CloudPrefs::GetIntX("SelectedCharacter", 0), 9999) << "the selection stays until the player picks";
    EXPECT_TRUE(cm->TeamUnlocked(77)) << "listed again, the item would be owned";
}

TEST_F(Catalogue, WornShoesComeFromTheSavedTableElseTheCharactersOwnElseADefaultRecord) {
    EXPECT_EQ(cm->ShoesOnCharacter(1004).id, 1004);
    EXPECT_EQ(cm->ShoesOnCharacter(1004).cost, 600);  // the signature row
    // 4242 has neither a saved entry nor a record of its own, so it gets a made-up one: the id
    // asked for and a cost of 200.
    const Shoes fallback = cm->ShoesOnCharacter(4242);
    EXPECT_EQ(fallback.id, 4242);
    EXPECT_EQ(fallback.cost, 200);
    // The saved table comes before the character's own shoes, also after a restart.
    cm->SetCharacterShoes(1004, 2001);
    Boot();
    EXPECT_EQ(cm->ShoesOnCharacter(1004).id, 2001);
}

TEST_F(Catalogue, LookupsThatFindNothingLogAndReturnTheirDefault) {
    EXPECT_EQ(cm->OtherCharForID(77), -1);
    EXPECT_EQ(cm->MainCharForID(77), -1);
    EXPECT_EQ(cm->TeamForCharID(77), nullptr);
    EXPECT_EQ(cm->TeamForID(77), nullptr);
    EXPECT_EQ(cm->BallForID(77), nullptr);
    EXPECT_EQ(cm->DunkForID(77), nullptr);
    for (const char* line : {"Didn't find other char for id: 77", "Didn't find main char for id: 77",
                             "Couldn't find team for char id: 77", "Couldn't find team for id: 77",
                             "Couldn't find balls for id: 77", "Couldn't find dunks for id: 77"})
        EXPECT_TRUE(world->log().Contains(line)) << line;
    // An unknown id leads to the same ends as wrapping round: the first character for next, the
    // last for previous.
    EXPECT_EQ(cm->NextCharacterID(77), cm->playerIDs.front());
    EXPECT_EQ(cm->PreviousCharacterID(77), cm->playerIDs.back());
    EXPECT_EQ(cm->NextCharacterID(cm->playerIDs.back()), cm->playerIDs.front());
    EXPECT_EQ(cm->PreviousCharacterID(cm->playerIDs.front()), cm->playerIDs.back());
}

TEST_F(Catalogue, RandomCharacterAvoidsTheCharacterAndItsPartnerAndCopesWithNoCandidates) {
    for (int i = 0; i < 300; ++i) {
        const int c = cm->RandomCharacterID(1000);
        // 1001 is the partner of 1000, so both are left out of the draw.
        EXPECT_NE(c, 1000);
        EXPECT_NE(c, 1001);
    }
    // A table with only the avoided pair left: the default stands in, no crash.
    cm->playerIDs = {1000, 1001};
    EXPECT_EQ(cm->RandomCharacterID(1000), 1000);
    EXPECT_TRUE(world->log().Contains("No character to choose besides: 1000"));
}

TEST_F(Catalogue, RewardDrawsWeighCoinsByTheCountOfLockedItems) {
    UnlockEverything();
    auto seen = Draws(false, 3400);
    ASSERT_EQ(seen.size(), 3u);  // only 100, 250 and 1000 coins
    // The weights are 10, 5 and 2, together 17: about 2000, 1000 and 400 of the 3400 draws. The
    // tolerance of 0.04 is more than four standard deviations, so a chance failure is rare.
    const double c100 = seen[{0, 100}], c250 = seen[{0, 250}], c1000 = seen[{0, 1000}];
    EXPECT_NEAR(c100 / 3400, 10.0 / 17, 0.04);
    EXPECT_NEAR(c250 / 3400, 5.0 / 17, 0.04);
    EXPECT_NEAR(c1000 / 3400, 2.0 / 17, 0.03);

    // Lock four items again: 4 items, 4 x 100, 2 x 250, 1 x 1000 (online: 8 x 50, 4 x 100, 2 x 250).
    cm->unlockedDunks = {1000, 1001};
    cm->unlockedBalls.erase(std::remove(cm->unlockedBalls.begin(), cm->unlockedBalls.end(), 1005),
                            cm->unlockedBalls.end());
    seen = Draws(false, 2200);
    // Gathered before seen[...] is used again, since that operator adds a zero entry for a key
    // that isn't there.
    std::set<std::pair<int, int>> kinds;
    for (auto& [k, n] : seen) kinds.insert(k);
    EXPECT_EQ(kinds, (std::set<std::pair<int, int>>{{0, 100}, {0, 250}, {0, 1000}, {1, 1002}, {1, 1003},
                                                     {1, 1004}, {4, 1005}}));
    const double locked100 = seen[{0, 100}];
    EXPECT_NEAR(locked100 / 2200.0, 4.0 / 11, 0.04);
    seen = Draws(true, 1800);
    const double online50 = seen[{0, 50}];
    EXPECT_NEAR(online50 / 1800.0, 8.0 / 18, 0.04);
    // Asks with count, which adds nothing: online, 1000 coins are not among the rewards.
    EXPECT_EQ(seen.count({0, 1000}), 0u);
}

TEST_F(Catalogue, TheTutorialAlwaysRewardsOneOfItsThreeShoes) {
    TutorialManager* tm = TutorialManager::i();  // the workshop's managers carry the tutorial's
    ASSERT_TRUE(tm);
    // While the tutorial is active the usual weights don't apply, and no coins may turn up in the
    // 200 draws.
    tm->isActive = true;
    for (auto& [k, n] : Draws(false, 200)) {
        EXPECT_EQ(k.first, static_cast<int>(ScratchRewardType::Shoes));
        EXPECT_TRUE(k.second >= 2000 && k.second <= 2002);
    }
}

TEST_F(Catalogue, RandomTeamsSkipTheIgnoredTeamAndEndWithASpecialOne) {
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> teams = cm->GetRandomTeams(1002);
        ASSERT_EQ(teams.size(), 5u);
        // Four different teams survive in the set only if the first four picks don't repeat.
        EXPECT_EQ(std::set<int>(teams.begin(), teams.begin() + 4).size(), 4u);
        for (int t : teams) EXPECT_NE(t, 1002);
        EXPECT_GE(teams[4], 1100);
        for (int k = 0; k < 4; ++k) EXPECT_LT(teams[k], 1100);
    }
    // Every special team the call could settle on is to be avoided. The search gives up, logs it
    // and still returns a special id, so callers get a team rather than an endless loop.
    const int safety = cm->GenerateRandomTeam({1100, 1101, 1102, 1103}, true);
    EXPECT_GE(safety, 1100);
    EXPECT_TRUE(world->log().Contains("Hit safety in GenerateRandomTeam"));
}

TEST_F(Catalogue, AnUnknownCharacterFallsBackToTheDefaultWithItsShoesAndBallAbilities) {
    // Saved for character 1000, the one the unknown 9999 falls back to, so the bonuses must show
    // on the player that is actually made.
    cm->SetCharacterShoes(1000, 2001);  // +0.15 dunk
    cm->SetSelectedBallID(1003);        // +0.03 / +0.03
    Player* p = cm->InstantiatePlayer(9999);
    ASSERT_TRUE(p);
    EXPECT_TRUE(world->log().Contains("Player Prefab List doesn't include: Player 9999"));
    EXPECT_EQ(p->id, 1000);
    // The prefab keeps the plain abilities, so the difference to it is what the shoes and the ball
    // add.
    const Player* tmpl = cm->PlayerPrefab(1000)->GetComponent<Player>();
    EXPECT_NEAR(p->dunkAbility, tmpl->dunkAbility + 0.15f, 1e-5f);
    EXPECT_NEAR(p->shooting2PtAbility, tmpl->shooting2PtAbility + 0.03f, 1e-5f);
    // Uses the new player's own speed ability, so the speed must match the abilities after the
    // bonuses are added.
    EXPECT_NEAR(p->baseSpeed, cm->speedRange.Lerp(p->speedAbility), 1e-4f);
    EXPECT_TRUE(p->ballTransform);
    EXPECT_TRUE(p->playerAnimator);
}

}  // namespace
}  // namespace cs::test
