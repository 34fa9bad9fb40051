/*
 * Runs the objects placed on or around the court through their lives: hotspots, dunk spots, coins,
 * cones, the runway, the half-court blocker, the ball machine and the dunk emitters. Most tests
 * use the Props fixture, which loads the court scene and can place a template or hand a player a
 * ball; the machine's test loads a scene of its own. They move players by setting positions, then
 * step a few frames so that physics can notice the overlap before anything is read. Where an
 * object is expected to vanish, a Ref is kept beside the raw pointer, since the Ref turns false
 * once the object is gone.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "menus/CurrencyManager.h"
#include "menus/EndGameScreen.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/PowerupManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "simulation/Ball.h"
#include "simulation/BallMachine.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Coin.h"
#include "simulation/Cone.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkEmitters.h"
#include "simulation/DunkRunway.h"
#include "simulation/DunkSpot.h"
#include "simulation/HalfCourtBlocker.h"
#include "simulation/Hotspot.h"
#include "simulation/ShootoutBall.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

class Props : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assert in SetUp keeps the test body from running on a world that did not load.
        ASSERT_TRUE(world.ok());
        court = CourtManager::i();
    }
    template <class T>
    T* Place(const char* templateName, const Vector3& at) {
        // Looks for T on the root of the new copy, so the template must carry the component there
        // and not on a child.
        GameObject* t = ContentLibrary::Get().LoadTemplate(templateName);
        return Instantiate(t, at, Quaternion::identity())->GetComponent<T>();
    }
    /// The main player holding a fresh ball at a spot.
    Ball* CarriedBall(Player* p) {
        // Created at the player's height plus 4, then attached in steps: the ball follows the
        // player, its ShootoutBall is switched on, and the player is told he holds it.
        Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0, 4, 0}, 1000);
        b->Follow(p);
        // The hotspot count and the point worth that the tests read are kept by this component.
        b->GetShootoutBall()->SetEnabled(true);
        p->holdingBall = b;  // the player's own hold, as taking the ball from a rack gives it
        return b;
    }
    CourtWorld world;
    CourtManager* court = nullptr;
};

TEST_F(Props, AHotspotRegistersOnlyTheMainPlayersCarriedBallAndPricesItsShot) {
    GameState::i()->NewGame(GameType::Hotspots);
    Hotspot* spot = Place<Hotspot>("Hotspot", {30, 0, 8});
    // Shown with false it is a plain hotspot; the powerup test below passes true.
    spot->Show(false);
    Player* bot = world.SpawnPlayer({30, 0, 8}, 0, false, 1001);
    Ball* botBall = CarriedBall(bot);
    world.Step(3);
    EXPECT_EQ(spot->BallInside(), nullptr) << "a bot's ball registers nothing";
    // Takes the bot and his ball off the spot, so the next overlap can come only from the main
    // player.
    bot->transform()->SetPosition({-20, 0, 0});

    Player* main = world.SpawnPlayer({30, 0, 8}, 0, true);
    Ball* ball = CarriedBall(main);
    world.Step(3);
    ASSERT_EQ(spot->BallInside(), ball);
    EXPECT_EQ(ball->GetShootoutBall()->HotspotsHit(), 1);
    // One hotspot hit prices the shot at 10.
    EXPECT_EQ(ball->GetShootoutBall()->PointWorth(), 10);
    EXPECT_EQ(botBall->GetShootoutBall()->HotspotsHit(), 0);

    main->transform()->SetPosition({0, 0, 0});  // walks out carrying it
    world.Step(3);
    EXPECT_EQ(spot->BallInside(), nullptr);
    // Walking out takes the hit back, unlike the stun at the end of the test.
    EXPECT_EQ(ball->GetShootoutBall()->HotspotsHit(), 0);

    main->transform()->SetPosition({30, 0, 8});
    world.Step(3);
    ASSERT_EQ(spot->BallInside(), ball);
    court->SetGameOn(true);
    court->Stun(main, ball);  // a stun clears the ring but the ball keeps the hotspot
    EXPECT_EQ(spot->BallInside(), nullptr);
    EXPECT_EQ(ball->GetShootoutBall()->HotspotsHit(), 1);
}

TEST_F(Props, AScoredPowerupHotspotGrantsOnceAndBursts) {
    GameState::i()->NewGame(GameType::Hotspots);
    PowerupManager* powerups = PowerupManager::i();
    Hotspot* spot = Place<Hotspot>("Hotspot", {30, 0, -8});
    spot->Show(true);
    EXPECT_TRUE(spot->isPowerup);
    Ref<Hotspot> ref = spot;
    // Scored twice on purpose: the second call must add no second powerup, so the list holds one
    // entry.
    spot->Score();
    spot->Score();
    EXPECT_EQ(powerups->activePowerups.size(), 1u);
    EXPECT_EQ(powerups->activePowerups[0].type, spot->pu);
    // No longer alive at once, though the object itself stays a little longer for the burst.
    EXPECT_FALSE(spot->Alive());
    world.StepSeconds(0.45f);
    EXPECT_FALSE(ref) << "gone 0.4 s after it scored";
}

TEST_F(Props, ADunkSpotFillsTheMainPlayersDunkBarWhileHeStandsOnIt) {
    DunkSpot* spot = Place<DunkSpot>("DunkSpot", {20, 0, 0});
    Ref<DunkSpot> ref = spot;
    Player* main = world.SpawnPlayer({20, 0, 0}, 0, true);
    world.Step(3);
    // 1 is a full bar. It goes straight back to 0 when the player steps off below.
    EXPECT_EQ(main->DunkPower(), 1.0f);
    EXPECT_EQ(spot->PlayerInside(), main);
    main->transform()->SetPosition({-20, 0, 0});
    world.Step(3);
    EXPECT_EQ(main->DunkPower(), 0.0f);
    // With the six steps before it, this passes the 4 seconds by about half a second.
    world.StepSeconds(4.5f);
    EXPECT_FALSE(ref) << "a dunk spot lives 4 seconds";
}

TEST_F(Props, ACoinOfValueFiveIsWorthTenFliesToANearPlayerAndPays) {
    GameState::i()->NewGame(GameType::Hotspots);
    Coin* coin = court->SpawnCoin();
    ASSERT_NE(coin, nullptr);
    // The worth is twice the value, 5 giving 10 and 1 giving 2, and the face takes material 1 for
    // a five and material 0 for a one.
    coin->SetValue(5);
    EXPECT_EQ(coin->worth, 10);
    Renderer* face = coin->coinObject->GetComponent<Renderer>();
    EXPECT_EQ(face->sharedMaterial(), coin->valueMaterials[1]);
    coin->SetValue(1);
    EXPECT_EQ(coin->worth, 2);
    EXPECT_EQ(face->sharedMaterial(), coin->valueMaterials[0]);
    coin->SetValue(5);

    Ref<Coin> ref = coin;
    world.StepSeconds(0.2f);
    // Waits for the coin to be no higher than 8, so that a player on the floor can be near enough
    // to draw it.
    for (int i = 0; i < 200 && coin->transform()->position().y > 8.0f; ++i) world.Step();
    const Vector3 above = coin->transform()->position();
    EXPECT_GT(above.y, 3.0f) << "still in the air";
    // Stands 3 units to the side on the floor. From a height of 8 the distance is the root of 9 +
    // 64, about 8.5, which is inside the 10 units.
    Player* p = world.SpawnPlayer({above.x - 3, 0, above.z}, 0, true);
    // ref is tested before coin, because the coin may be collected and destroyed during these
    // steps.
    for (int i = 0; i < 9 && ref && !coin->FlyingTowardPlayer(); ++i) world.Step();
    if (ref) {
        EXPECT_EQ(coin->FlyingTowardPlayer(), p) << "drawn to a player within 10 units, even in the air";
    }
    for (int i = 0; i < 300 && ref; ++i) world.Step();
    EXPECT_FALSE(ref);
    // Pays the worth of 10 and not the value of 5.
    EXPECT_EQ(GameState::i()->CoinsEarned, 10);

    GameState::i()->NewGame(GameType::Practice);
    CurrencyManager* bank = CurrencyManager::i();  // the court scene's coin balance
    const int before = bank->Amount();
    GameManager::i()->GiveCoins(4);
    EXPECT_EQ(bank->Amount(), before + 4) << "practice pays at once";
    // The earned count still shows the 10 from before: practice coins go to the balance alone.
    EXPECT_EQ(GameState::i()->CoinsEarned, 10);
}

TEST_F(Props, ACoinWithoutItsMaterialsOrSoundsSkipsThemWithOneLine) {
    Coin* coin = court->SpawnCoin();
    // Both lists are emptied before the value is set, so the coin has to manage without a face
    // material at once and without a sound when it lands.
    coin->valueMaterials.clear();
    coin->impactClips.clear();
    coin->SetValue(5);
    EXPECT_EQ(coin->worth, 10);
    EXPECT_EQ(world.log().Count("Coin has no material for its value"), 1);
    // The body turning kinematic is taken as the sign of landing. Ten more steps follow to show
    // that the line is not logged again.
    for (int i = 0; i < 180 && !coin->GetComponent<Rigidbody>()->isKinematic(); ++i) world.Step();
    world.Step(10);
    EXPECT_EQ(world.log().Count("Coin has no landing sounds"), 1) << "landed once, one line";
}

TEST_F(Props, AnUncollectedCoinGoesAfterTenSecondsAndANewGameSweepsCoins) {
    Ref<Coin> lonely = court->SpawnCoin();
    // 9.8 s and then 0.3 s bracket the ten-second life.
    world.StepSeconds(9.8f);
    EXPECT_TRUE(lonely);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(lonely);
    Ref<Coin> swept = court->SpawnCoin();
    GameManager::newGameEvent.Raise(GameType::Practice);
    // The event alone is not enough to test; a step is run before the Ref is read.
    world.Step();
    EXPECT_FALSE(swept);
}

TEST_F(Props, AConeFallsIntoPlaceAndFadesOutWithItsShadow) {
    Cone* cone = Place<Cone>("Cone", {10, 8, 5});
    Ref<Cone> ref = cone;
    world.StepSeconds(1.0f);
    // Dropped from a height of 8, the cone rests at 0.15 within a second without drifting
    // sideways, and its shadow lies just below at 0.1.
    EXPECT_NEAR(cone->transform()->position().y, 0.15f, 1e-4f);
    EXPECT_NEAR(cone->transform()->position().x, 10.0f, 1e-4f);
    Transform* shadow = cone->shadowTransform.get();
    EXPECT_NEAR(shadow->position().y, 0.1f, 1e-4f);
    cone->Die();
    // At 0.4 s the cone is still there but mostly faded; 0.2 s later it must be gone.
    world.StepSeconds(0.4f);
    const float alpha = shadow->GetComponent<Renderer>()->material()->color().a;
    EXPECT_LT(alpha, 0.4f) << "the shadow fades with the cone";
    // The cone itself fades, drawn blended, each piece keeping its colour.
    for (const char* piece : {"Body", "Tip"}) {
        SCOPED_TRACE(piece);
        Transform* t = cone->transform()->Find(piece);
        ASSERT_NE(t, nullptr);
        const Material* m = t->GetComponent<Renderer>()->sharedMaterial().get();
        EXPECT_LT(m->color().a, 0.4f);
        // An opaque material would not show its alpha, so the fade needs a blended one.
        EXPECT_TRUE(m->isTransparent());
    }
    const Material* body = cone->transform()->Find("Body")->GetComponent<Renderer>()->sharedMaterial().get();
    // Red must exceed blue by more than 0.5, which a fade that washed the colour out to white or
    // grey would fail.
    EXPECT_GT(body->color().r, body->color().b + 0.5f) << "the orange body stays orange";
    // The cone also rises as it fades, from 0.15 to above 0.7.
    EXPECT_GT(cone->transform()->position().y, 0.7f);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Props, TheHotspotsConesOfTheFirstTenRoundsStandAndALaterOneSlidesBackAndForth) {
    const std::vector<Ref<GameObject>>& cones = HotspotsGameManager::i()->obstaclePrefabs;
    ASSERT_GE(cones.size(), 2u) << "from round 11 a cone is drawn from several templates";
    bool someSlide = false;
    for (size_t i = 0; i < cones.size(); ++i) {
        GameObject* cone = Instantiate(cones[i].get(), {0, 8, 0}, Quaternion::Euler(0, 90, 0));
        Ref<GameObject> ref = cone;
        // Gives the cone time to fall from 8, so that the place it slides from is read on the
        // floor.
        world.StepSeconds(0.95f);
        const Vector3 landed = cone->transform()->position();
        float reach = 0.0f;
        for (int frame = 0; frame < 150; ++frame) {
            world.Step();
            Vector3 d = cone->transform()->position() - landed;
            EXPECT_NEAR(d.y, 0.0f, 1e-4f) << "cone " << i << " stays on the floor";
            // The height has been checked by now; clearing it makes reach a purely horizontal
            // distance.
            d.y = 0.0f;
            // Keeps the farthest point seen over the 150 frames, because a cone sliding back may
            // end close to where it began.
            reach = std::max(reach, d.magnitude());
        }
        if (i == 0) {
            EXPECT_LT(reach, 1e-4f) << "the cone of the first ten rounds stands still";
        }
        // Later cones may stand still too. One that moves at all has to reach between 6 and 12
        // units, with a small margin for rounding.
        if (reach > 0.0f) {
            EXPECT_GE(reach, 6.0f - 1e-3f) << "cone " << i;
            EXPECT_LE(reach, 12.0f + 1e-3f) << "cone " << i;
            someSlide = true;
        }
        // Removed before the next template is placed at the same point, which also shows that a
        // sliding cone can be destroyed midway.
        Destroy(cone);
        world.Step();
        EXPECT_FALSE(ref);
    }
    EXPECT_TRUE(someSlide) << "no shipped cone slides";
}

TEST_F(Props, AConeStunsTheMainPlayerWhoRunsIntoItButNotABot) {
    court->SetGameOn(true);
    // Placed at its resting height and given 60 steps to settle before anyone comes near.
    Cone* cone = Place<Cone>("Cone", {0, 0.15f, 10});
    world.Step(60);
    Player* bot = world.SpawnPlayer({-20, 0, 10}, 1, false, 1001);
    Player* main = world.SpawnPlayer({20, 0, 10}, 0, true);
    // Setting the position puts the bot right on the cone, where a main player would be stunned.
    bot->transform()->SetPosition(cone->transform()->position());
    world.Step(3);
    EXPECT_FALSE(bot->IsStunned());
    EXPECT_FALSE(main->IsStunned());
    // The bot is cleared away first, so the stun below can come only from the main player's own
    // contact.
    bot->transform()->SetPosition({-20, 0, 10});
    world.Step(3);
    main->transform()->SetPosition(cone->transform()->position());
    world.Step(3);
    EXPECT_TRUE(main->IsStunned());
}

TEST_F(Props, TheRunwayChasesUntilADunkAndTheBlockerFollowsTheGameType) {
    DunkRunway* runway = DunkRunway::i();
    ASSERT_NE(runway, nullptr);
    Renderer* lamp = runway->leftLights[0]->GetComponentInChildren<Renderer>(true);
    EXPECT_FALSE(lamp->enabled());
    runway->Show();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(lamp->enabled());
    // Raised without a player or a ball, so whoever listens to this event in the court scene has
    // to cope with null for both.
    CourtManager::shootEvent.Raise(nullptr, nullptr, ShotType::Jump);
    world.StepSeconds(1.5f);
    EXPECT_TRUE(lamp->enabled()) << "a jump shot leaves the runway on";
    CourtManager::shootEvent.Raise(nullptr, nullptr, ShotType::Dunk);
    // The lights do not go out at the moment of the dunk; the running chase is given 1.45 s to
    // finish.
    world.StepSeconds(1.45f);
    EXPECT_FALSE(lamp->enabled()) << "a dunk hides it within a chase cycle";

    Collider* blocker = Script::FindObjectOfType<HalfCourtBlocker>()->GetComponent<Collider>();
    GameManager::newGameEvent.Raise(GameType::Tutorial);
    EXPECT_TRUE(blocker->enabled());
    EXPECT_TRUE(world.log().Contains("setting up half court blocker"));
    GameManager::newGameEvent.Raise(GameType::Arcade);
    EXPECT_FALSE(blocker->enabled());
    GameManager::newGameEvent.Raise(GameType::ShootoutMP);
    // The blocker is read after the title launch, which must leave it off whatever the multiplayer
    // game before it did.
    TitleManager::titleLaunchedEvent.Raise();
    EXPECT_FALSE(blocker->enabled());
}

// The court test scene: the dressing loads beside it, and the machine fires every 5 s once a game is on.
TEST(Workshop, TheMachineFiresAtTheRightBasketEveryFiveSecondsUntilTheGameEnds) {
    // Uses a world of its own instead of the fixture, because it replaces the court scene with the
    // workshop.
    CourtWorld world;
    ASSERT_TRUE(world.Load("Workshop"));
    world.Step(3);
    EXPECT_EQ(SceneManager::Get().sceneCount(), 2) << "the workshop loads its dressing";
    EXPECT_TRUE(EndGameScreen::i()->Visible);
    EXPECT_EQ(EndGameScreen::i()->leftScore, 5);
    BallMachine* machine = Script::FindObjectOfType<BallMachine>();
    ASSERT_NE(machine, nullptr);
    Renderer* deco = machine->ballsTransform->GetChild(0)->GetComponent<Renderer>();
    EXPECT_EQ(deco->sharedMaterial(), BallManager::i()->CurrentBallMat()) << "dressed once the pool stands";

    int shots = 0;
    // Starts at -1, so a machine that never fires fails the check for 5 s.
    float firstAt = -1.0f;
    float clock = 0.0f;
    Subscription s(CourtManager::shootEvent, [&](Player*, Ball*, ShotType type) {
        EXPECT_EQ(type, ShotType::Machine);
        // clock grows after each step, so the time noted here is up to a frame short, well within
        // the 0.1 allowed.
        if (++shots == 1) firstAt = clock;
    });
    CourtManager::i()->SetGameOn(true);
    // 960 steps are 16 s at 60 frames a second, room for shots at 5, 10 and 15 s but not for a
    // fourth at 20.
    for (int i = 0; i < 60 * 16; ++i) {
        world.Step();
        clock += world.frameDelta;
    }
    EXPECT_NEAR(firstAt, 5.0f, 0.1f);
    EXPECT_EQ(shots, 3);
    Ref<BallMachine> ref = machine;
    // The end of the game removes the machine itself, not just its firing.
    GameManager::endGameEvent.Raise(EndGameType::GameClockExpired);
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(Props, DunkEmittersPlayTheirSystemsForTwoSecondsAndHideStopsThemAtOnce) {
    GameObject* go = GameObject::Create("Dunk Emitters");
    DunkEmitters* emitters = go->AddComponent<DunkEmitters>();
    for (const char* name : {"Sparks Left", "Sparks Right"}) {
        GameObject* s = GameObject::Create(name);
        s->transform()->SetParent(go->transform());
        emitters->systems.push_back(s->AddComponent<ParticleSystem>());
    }
    emitters->systems.push_back(nullptr);  // a system gone from the scene is passed over
    // Counts the systems now playing; an empty entry adds 0, so two is the most this set can give.
    auto playing = [&] {
        int n = 0;
        for (const Ref<ParticleSystem>& p : emitters->systems) n += p && p->isPlaying();
        return n;
    };
    emitters->Show();
    EXPECT_EQ(playing(), 2);
    // 1.9 s and then 2.1 s in total bracket the two seconds of play.
    world.StepSeconds(1.9f);
    EXPECT_EQ(playing(), 2);
    world.StepSeconds(0.2f);
    EXPECT_EQ(playing(), 0);
    emitters->Show();
    // Hide comes with no step after Show, so the stop cannot wait for a later frame.
    emitters->Hide();
    EXPECT_EQ(playing(), 0);
}

}  // namespace
}  // namespace cs::test
