/*
 * Checks the texts that rise at a basket and the header score they refresh, using the game's own
 * managers in a HudWorld whose time the tests step by hand. A typical test starts a game, asks
 * FlyingTextManager for a text, reads its label and flags, then steps time to see where it goes
 * and what ScoreUI shows. The court holds the score and the header catches up when a text
 * refreshes it, so a basket is counted before its text is made. Later tests use up the ten score
 * texts of the pool, destroy them with a scene load, or move the camera around them.
 */
#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "modes/GameState.h"
#include "online/MultiplayerManager.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/HudWorld.h"
#include "ui/FlyingText.h"
#include "ui/FlyingTextManager.h"
#include "ui/ScoreUI.h"

namespace cs::test {
namespace {

// The two manager pointers are borrowed from their singletons, not owned. Tests that load another
// scene go on using texts afterwards, so the manager has to outlive the load even when pooled
// texts do not.
class FlyingTexts : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        texts = FlyingTextManager::i();
        court = CourtManager::i();
        ASSERT_TRUE(texts && court && ScoreUI::i());
        // Cleared last, so that the log counts in a test leave out whatever building the world
        // wrote.
        world.log().Clear();
    }
    /// What the game flow does for a basket: the court counts it and a text shows its points.
    FlyingText* Basket(Player* p, int points) {
        // The score goes into the court first, so it is already there when the text refreshes the
        // header. The result is null when no score text is free.
        court->Score(p, nullptr, points, ShotType::Jump);
        return texts->CreateText(p, points, p->TeamNum());
    }
    std::string ScoreText() { return ScoreUI::i()->textMesh->text(); }
    // A missing label reads as "?", so a comparison fails with a visible value instead of
    // following a null reference.
    static std::string Line(const Ref<TextMesh>& t) { return t ? t->text() : "?"; }
    int Showing(FlyingTextType type) {
        int n = 0;
        // The reference is tested first because a pool entry can be dead after a scene load; the
        // bool then adds 0 or 1.
        for (auto& t : texts->flyingTextPool) n += t && t->type == type && t->gameObject()->activeSelf();
        return n;
    }

    HudWorld world;
    FlyingTextManager* texts = nullptr;
    CourtManager* court = nullptr;
};

// The header's score puts the local side first: team 0's in an offline game and on the hosting
// side, team 1's on the joining side of an online game.
TEST_F(FlyingTexts, TheHeaderScoreShowsTheLocalSideFirst) {
    struct Case {
        GameType type;
        bool online, server;
        const char* text;
    };
    // Left is set to 7 and right to 3 in every case, so a swapped order can come only from the
    // type and the server flag. Practice shows the left score alone, hence "7".
    for (const Case& c : {Case{GameType::Arcade, false, true, "7-3"}, Case{GameType::ShootoutMP, true, true, "7-3"},
                          Case{GameType::ShootoutMP, true, false, "3-7"}, Case{GameType::HotspotsMP, true, false, "3-7"},
                          Case{GameType::Practice, false, true, "7"}}) {
        SCOPED_TRACE(c.text + std::string(c.server ? " hosting" : " joining"));
        world.In([&] {
            // Looked up before being created, so that later cases reuse the object and its manager
            // instead of adding a second one.
            GameObject* online = GameObject::Find("Test Online");
            if (!online) online = GameObject::Create("Test Online");
            MultiplayerManager* mm = online->GetComponent<MultiplayerManager>();
            if (!mm) mm = online->AddComponent<MultiplayerManager>();
            mm->isServer = c.server;
            GameState::i()->GameType = c.type;
            court->SetLeftScore(7);
            court->SetRightScore(3);
            // Comes after the type, the side and both scores are set, since the header is read
            // next and has to reflect them all.
            ScoreUI::i()->NewGame();
        });
        EXPECT_EQ(ScoreText(), c.text);
    }
}

TEST_F(FlyingTexts, ABasketsTextFliesToTheHeaderAndRefreshesTheScoreThere) {
    Player* p = world.StartGame(GameType::Arcade);
    ASSERT_NE(p, nullptr);
    ScoreUI::i()->NewGame();
    EXPECT_EQ(ScoreText(), "0-0");
    // Changes the court without touching the header. With the 3 points below the total is 998 + 3
    // = 1001, which also brings in the thousands comma.
    court->SetLeftScore(998);
    FlyingText* text = Basket(p, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Line(text->text), "3 POINTS");
    EXPECT_EQ(text->transform()->parent(), p->TargetBasket()->scoreCollider->transform());
    EXPECT_TRUE(text->shouldFly);
    world.StepSeconds(1.0f);
    EXPECT_EQ(ScoreText(), "0-0");  // refreshed by the text, not by the basket
    world.StepSeconds(1.0f);
    EXPECT_EQ(ScoreText(), "1,001-0");
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->transform()->parent(), texts->FlyingTextPoolRoot());
}

TEST_F(FlyingTexts, TextsReadAsTheirKindSays) {
    Player* p = world.StartGame(GameType::Arcade);
    EXPECT_EQ(Line(texts->CreateText(p, 1, 0)->text), "1 POINT");
    // Five in a row is the last count without a second line; six is the first that gets one.
    p->shotsInARow = 5;
    EXPECT_EQ(Line(texts->CreateText(p, 2, 0)->text2), "");
    p->shotsInARow = 6;
    FlyingText* run = texts->CreateText(p, 2, 0);
    EXPECT_EQ(Line(run->text), "2 POINTS");
    EXPECT_EQ(Line(run->text2), "6 in a Row!");
    EXPECT_EQ(Line(texts->CreateCoinText({0, 2, 0}, 1)->text), "1 COIN");
    EXPECT_EQ(Line(texts->CreateCoinText({0, 2, 0}, 25)->text), "25 COINS");
    GameState::i()->GameType = GameType::Hotspots;
    EXPECT_EQ(Line(texts->CreateDunkText(p->TargetBasket(), 1, 0)->text), "1 POINTS");

    // With zero points CreateText shows the controller's last saying in place of a points line,
    // and such a text does not fly.
    Controller::i()->SetLastShotSaying("Slightly Early");
    GameState::i()->GameType = GameType::Arcade;
    FlyingText* saying = texts->CreateText(p, 0, 0);
    EXPECT_EQ(Line(saying->text), "Slightly Early");
    EXPECT_FALSE(saying->shouldFly);
}

TEST_F(FlyingTexts, InPracticeTextsFadeAtTheBasketAndStillRefreshTheScore) {
    Player* p = world.StartGame(GameType::Practice);
    ScoreUI::i()->NewGame();
    FlyingText* text = Basket(p, 2);
    EXPECT_FALSE(text->shouldFly);
    const Vector3 basket = p->TargetBasket()->scoreCollider->transform()->position();
    // Floating up and staying visible take 0.4 + 0.8 = 1.2 s, so 1.3 s lands just inside the fade:
    // the score is refreshed while the text is still active. At 2.4 s in all it is gone.
    world.StepSeconds(1.3f);  // float-up 0.4 s, visible 0.8 s
    EXPECT_EQ(ScoreText(), "2");
    EXPECT_NEAR(text->transform()->position().x, basket.x, 1e-3f);
    EXPECT_TRUE(text->gameObject()->activeSelf());  // fading where it is
    world.StepSeconds(1.1f);
    EXPECT_FALSE(text->gameObject()->activeSelf());

    FlyingText* saying = texts->CreateText(p, 0, 0);  // no points: the score is left alone
    world.StepSeconds(3.0f);
    EXPECT_FALSE(saying->gameObject()->activeSelf());
    EXPECT_EQ(ScoreText(), "2");
}

TEST_F(FlyingTexts, ThePoolNeverGrowsAndAnEleventhScoreTextIsNotShown) {
    Player* p = world.StartGame(GameType::Arcade);
    EXPECT_EQ(texts->flyingTextPool.size(), 28u);
    world.StepSeconds(1.5f);  // the HUD's own opening tweens (the goal-tending banner's fade) have ended
    // The second round shows that texts which went back to the pool can be handed out again.
    for (int round = 0; round < 2; ++round) {
        const size_t objects = world.engine().objects().LiveCount();
        for (int k = 0; k < 10; ++k) ASSERT_NE(texts->CreateText(p, 2, 0), nullptr);
        EXPECT_EQ(Showing(FlyingTextType::Score), 10);
        EXPECT_EQ(texts->CreateText(p, 2, 0), nullptr);
        // The log is not cleared between rounds and each round has one refused request, so the
        // count is 1, then 2.
        EXPECT_EQ(world.log().Count("Could not create text"), round + 1);
        world.StepSeconds(3.0f);
        EXPECT_EQ(Showing(FlyingTextType::Score), 0);
        EXPECT_EQ(world.engine().objects().LiveCount(), objects);  // nothing made or destroyed
    }
}

TEST_F(FlyingTexts, ATextDestroyedWithItsSceneIsReplacedAndNeverHandedOut) {
    Player* p = world.StartGame(GameType::Arcade);
    for (int k = 0; k < 10; ++k) texts->CreateText(p, 2, 0);  // all ten sit on the basket
    // The ten texts are children of the basket's collider and die with the old scene. The other 18
    // of the 28 entries survive.
    ASSERT_TRUE(world.Load("Court Base"));
    world.Step();
    int dead = 0;
    for (auto& t : texts->flyingTextPool) dead += !t;
    EXPECT_EQ(dead, 10);
    p = world.StartGame(GameType::Arcade);
    for (int k = 0; k < 10; ++k) {
        FlyingText* text = texts->CreateText(p, 2, 0);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(texts->flyingTextPool.size(), 28u);
    // The ten requests above must have filled the dead entries in place: the size is still 28 and
    // no entry is empty.
    for (auto& t : texts->flyingTextPool) EXPECT_TRUE(t);
}

TEST_F(FlyingTexts, ADeadTextIsReplacedByOneOfItsOwnKindWhateverKindIsAskedFirst) {
    Player* p = world.StartGame(GameType::Arcade);
    for (int k = 0; k < 10; ++k) texts->CreateText(p, 2, 0);
    ASSERT_TRUE(world.Load("Court Base"));
    world.Step();
    p = world.StartGame(GameType::Arcade);
    // The coin request meets ten dead score entries. If it turned one of them into a coin text,
    // only nine would be left for scores and the tenth basket below would get null.
    ASSERT_NE(texts->CreateCoinText(Vector3{0, 1, 0}, 5), nullptr) << "a coin is collected first";
    for (int k = 0; k < 10; ++k) EXPECT_NE(texts->CreateText(p, 2, 0), nullptr) << "basket " << k + 1;
    EXPECT_EQ(world.log().Count("Could not create text"), 0);
    EXPECT_EQ(Showing(FlyingTextType::Score), 10);
    EXPECT_EQ(Showing(FlyingTextType::Coin), 1);
}

// A text at either basket reads left to right and upright from every side the camera looks from:
// the far end, the near end, the sidelines, high above.
TEST_F(FlyingTexts, TextsAtEitherBasketReadUnmirroredFromEveryCameraPose) {
    Player* p = world.StartGame(GameType::Arcade);
    ASSERT_NE(p, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera stands where the test puts it: nothing else steers it.
    for (Transform* t = camera->transform(); t; t = t->parent())
        for (Behaviour* b : t->gameObject()->GetComponents<Behaviour>())
            if (b != camera) b->SetEnabled(false);
    // The type needs its namespace here because the fixture's own Basket method hides the name.
    for (cs::Basket* basket : {court->LeftBasket(), court->RightBasket()}) {
        ASSERT_NE(basket, nullptr);
        const Vector3 at = basket->scoreCollider->transform()->position();
        // The sign of the basket's end. For the right basket the first two poses are x = -60,
        // across the court, and x = 70, on its own side; for the left one they are mirrored.
        const float end = at.x > 0 ? 1.0f : -1.0f;
        for (const Vector3 from : {Vector3{-end * 60, 20, 0}, Vector3{end * 70, 15, 0}, Vector3{at.x, 25, 60},
                                   Vector3{at.x, 25, -60}, Vector3{at.x * 0.5f, 70, 5}}) {
            SCOPED_TRACE(std::string(at.x > 0 ? "right" : "left") + " basket seen from " + std::to_string(from.x) +
                         ", " + std::to_string(from.y) + ", " + std::to_string(from.z));
            camera->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(at - from));
            FlyingText* text = texts->CreateDunkText(basket, 2, 0);
            ASSERT_NE(text, nullptr);
            // The camera has just moved, so two frames run before the label is measured.
            world.Step(2);
            const Transform* label = text->text->transform();
            // Projects the label's origin and the points one unit along its right and up axes. The
            // differences give the directions in which the text runs and stands on screen.
            const Vector3 o = camera->WorldToScreenPoint(label->position());
            const Vector3 right = camera->WorldToScreenPoint(label->position() + label->right()) - o;
            const Vector3 up = camera->WorldToScreenPoint(label->position() + label->up()) - o;
            // Requires a positive x and a slope below 2, so perspective may tilt the line but not
            // flip it: (10, 15) passes as 10 > 7.5, while (10, 25) fails as 10 < 12.5.
            EXPECT_GT(right.x, 0.5f * std::abs(right.y)) << "the text runs right to left: mirrored";
            EXPECT_GT(up.y, 0.5f * std::abs(up.x)) << "the text stands upside down";
            world.StepSeconds(3.0f);  // back to the pool
        }
    }
}

TEST_F(FlyingTexts, MissHintsAreOffUntilTurnedOnAndTheSettingIsSaved) {
    Player* p = world.StartGame(GameType::Arcade);
    EXPECT_FALSE(texts->ShowMissHints());
    EXPECT_EQ(texts->CreateMissText(p, "Outside Hotspot"), nullptr);
    texts->SetMissHints(true);
    // The fallback is the opposite of the expected value, here and in the last check, so a setting
    // that was never stored cannot pass.
    EXPECT_EQ(CloudPrefs::GetInt("MissHints", 0), 1);
    FlyingText* hint = texts->CreateMissText(p, "Late Release");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(Line(hint->text), "Late Release");
    EXPECT_FALSE(hint->shouldFly);
    EXPECT_FALSE(hint->berpOut);
    texts->SetMissHints(false);
    EXPECT_EQ(CloudPrefs::GetInt("MissHints", 1), 0);
}

}  // namespace
}  // namespace cs::test
