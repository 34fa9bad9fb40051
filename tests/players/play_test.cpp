#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/PrefsSandbox.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/PlayerWorld.h"
#include "ui/FloatingDunkBar.h"
#include "ui/FloatingDunkName.h"
#include "ui/UIControllerButton.h"

namespace cs::test {
namespace {

// Where the desktop's virtual fingers press (screen fractions of 1280 x 720).
constexpr Vector2 kStick{192.0f, 158.4f};
constexpr Vector2 kLeftButton{947.2f, 115.2f};
constexpr Vector2 kRightButton{1139.2f, 144.0f};

class Play : public ::testing::Test {
protected:
    void SetUp() override {
        scores.clear();
        misses = 0;
        world.reset();
        world = std::make_unique<PlayerWorld>();
        ASSERT_TRUE(world->ok());
        for (const char* t : {"Controls", "DunkBars"}) Instantiate(ContentLibrary::Get().LoadTemplate(t));
        score_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int points, ShotType type) {
            scores.push_back({p, points, type});
        });
        miss_ = Subscription(CourtManager::missEvent, [this](Player*, Ball*, int, ShotType) { ++misses; });
    }
    /// A game of that type with the controls on its main player.
    Player* Start(GameType type) {
        GameState* gs = GameState::i();
        gs->GameType = type;
        gs->SetGameActive(true);
        PlayerManager::i()->NewGame();
        CourtManager::i()->SetGameOn(true);
        Player* main = gs->MainPlayer().get();
        Controller* c = Controller::i();
        c->SetMainPlayer(main);
        c->SetAcceptsInput(true);
        world->Step();
        c->Show(true);
        world->Step();
        return main;
    }
    Ball* GiveBall(Player* p) {
        Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0, 3, 0}, 1000);
        b->Follow(p);
        world->Step(2);
        return b;
    }
    void Place(Player* p, Vector3 at) {
        p->transform()->SetPosition(at);
        p->FaceTargetBasket();
    }
    /// The player on the court's right half with a ball and a full dunk bar, the stick held toward the
    /// basket for a few frames.
    void RunAtTheBasketWithAFullBar(Player* p) {
        Place(p, {20.0f, 0.001f, 0.0f});
        GiveBall(p);
        p->SetDunkPower(1.0f);
        world->TouchDown(1, kStick);
        world->Step();
        world->TouchMove(1, kStick + Vector2{120.0f, 0.0f});
        world->Step(5);
    }
    /// Holds the right button for the given number of frames.
    void HoldRightButton(int frames) {
        world->TouchDown(2, kRightButton);
        world->Step();
        world->Step(frames - 1);
        world->TouchUp(2, kRightButton);
        world->Step();
    }

    struct Scored {
        Player* player;
        int points;
        ShotType type;
    };
    PrefsSandbox sandbox;
    std::unique_ptr<PlayerWorld> world;
    std::vector<Scored> scores;
    int misses = 0;
    Subscription score_, miss_;
};

TEST_F(Play, AHeldStickRunsAtTheBaseSpeedAndGlidesOutWhenReleased) {
    Player* p = Start(GameType::Practice);
    Place(p, {0, 0, 0});
    world->TouchDown(1, kStick);
    world->Step();
    world->TouchMove(1, kStick + Vector2{120.0f, 0.0f});
    world->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), p->BaseSpeed());
    const float x = p->transform()->position().x;
    EXPECT_GT(x, 0.8f * p->BaseSpeed() * 0.9f);  // about a second of running toward +x
    EXPECT_NEAR(p->transform()->position().z, 0.0f, 0.05f);
    world->TouchUp(1, kStick + Vector2{120.0f, 0.0f});
    world->Step(5);
    EXPECT_TRUE(p->DidMove());
    EXPECT_GT(p->CurrentSpeed(), 0.0f);
    EXPECT_LT(p->CurrentSpeed(), p->BaseSpeed());
    world->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 0.0f);
    EXPECT_FALSE(p->DidMove());
    const float stopped = p->transform()->position().x;
    world->Step(10);
    EXPECT_FLOAT_EQ(p->transform()->position().x, stopped);
}

// The stick steers by the view on screen: court axes from the main views, sideways from the
// alternate view, and the player's own heading (pushing sideways turns him) from his shoulder.
TEST_F(Play, TheStickSteersByTheCameraView) {
    struct Case {
        const char* view;
        bool alt, firstPerson;
        Vector3 moved;  // the unit direction a push to the right moves in; zero: turns on the spot
    };
    for (const Case& c : {Case{"main", false, false, {1, 0, 0}}, Case{"alternate", true, false, {0, 0, -1}},
                          Case{"shoulder", false, true, {0, 0, 0}}}) {
        SCOPED_TRACE(c.view);
        SetUp();
        Player* p = Start(GameType::Practice);
        Place(p, {0, 0.001f, 0});
        GameCamera* cam = GameCamera::i();
        cam->useAltView = c.alt;
        cam->firstPersonView = c.firstPerson;
        cam->FollowingPlayer = p;
        cam->SetState(GameCamera::State::FollowingPlayer, true);
        const Vector3 from = p->transform()->position();
        const Quaternion facing = p->transform()->rotation();
        world->TouchDown(1, kStick);
        world->Step();
        world->TouchMove(1, kStick + Vector2{120.0f, 0.0f});
        world->StepSeconds(0.5f);
        const Vector3 moved = p->transform()->position() - from;
        if (c.moved.sqrMagnitude() > 0.0f) {
            EXPECT_GT(Vector3::Dot(moved, c.moved), 3.0f);
            EXPECT_LT((moved - c.moved * Vector3::Dot(moved, c.moved)).magnitude(), 0.2f);
        } else {
            EXPECT_LT(moved.magnitude(), 0.2f);
            EXPECT_GT(Quaternion::Angle(facing, p->transform()->rotation()), 30.0f);
        }
        world->TouchUp(1, kStick + Vector2{120.0f, 0.0f});
        world->Step();
    }
}

TEST_F(Play, AJumpShotReleasedAtThePerfectTimeScoresTwoPoints) {
    Player* p = Start(GameType::Practice);
    Place(p, {34.0f, 0.001f, 4.0f});
    GiveBall(p);
    ASSERT_TRUE(p->CanShoot());
    HoldRightButton(48);  // 0.8 s
    EXPECT_EQ(Controller::i()->LastShotSaying(), "Perfect!");
    world->StepSeconds(4.0f);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].player, p);
    EXPECT_EQ(scores[0].points, 2);
    EXPECT_EQ(scores[0].type, ShotType::Jump);
    EXPECT_EQ(CourtManager::i()->LeftScore(), 2);
    EXPECT_EQ(p->ShotsMade(), 1);
    EXPECT_EQ(misses, 0);
}

TEST_F(Play, AnEarlyReleaseMisses) {
    Player* p = Start(GameType::Practice);
    Place(p, {34.0f, 0.001f, 4.0f});
    GiveBall(p);
    HoldRightButton(18);  // 0.3 s
    EXPECT_EQ(Controller::i()->LastShotSaying(), "Early Release");
    world->StepSeconds(4.0f);
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(p->ShotsMade(), 0);
    EXPECT_EQ(p->ShotsAttempted(), 1);
}

// The run statistic counts made shots: two 2-point baskets in a row are a run of two, and a miss
// ends the run without lowering the best one.
TEST_F(Play, TheBestRunCountsMadeShotsNotPoints) {
    Player* p = Start(GameType::Practice);
    for (const int hold : {48, 48, 18, 48}) {  // perfect, perfect, early, perfect
        Place(p, {34.0f, 0.001f, 4.0f});
        GiveBall(p);
        ASSERT_TRUE(p->CanShoot());
        HoldRightButton(hold);
        world->StepSeconds(4.0f);
    }
    ASSERT_EQ(scores.size(), 3u);
    ASSERT_EQ(misses, 1);
    EXPECT_EQ(p->shotsInARow, 1);
    EXPECT_EQ(p->MostShotsInARow(), 2);
}

// A shot held to the end of the jump, or let go in the last tenth of it, still leaves the hand:
// the ball is never left owned by a player who no longer holds it.
TEST_F(Play, AShotHeldToTheEndOfTheJumpStillLeavesTheHand) {
    struct Case {
        int frames;
        bool lateRelease;
    };
    for (const Case c : {Case{90, true}, Case{59, false}}) {
        SCOPED_TRACE(c.frames);
        SetUp();
        Player* p = Start(GameType::Practice);
        Place(p, {34.0f, 0.001f, 4.0f});
        Ball* b = GiveBall(p);
        HoldRightButton(c.frames);
        if (c.lateRelease) {
            EXPECT_EQ(Controller::i()->LastShotSaying(), "Late Release");
        }
        world->StepSeconds(4.0f);
        EXPECT_EQ(scores.size() + static_cast<size_t>(misses), 1u);
        if (c.lateRelease) {
            EXPECT_EQ(misses, 1);
        }
        EXPECT_EQ(p->ShotsAttempted(), 1);
        EXPECT_FALSE(b->GetState() == Ball::State::Holding && b->Owner() == p && p->HoldingBall() != b);
        EXPECT_NE(b->GetState(), Ball::State::Holding);
    }
}

// The dunk is judged by the bar the player sees: a tap scores exactly when the yellow marker stands
// on the green target mark, and the bar floats above the floor in the dunk camera's view.
TEST_F(Play, ADunkTapScoresExactlyWhenTheVisibleMarkerIsOnTheTarget) {
    Player* p = Start(GameType::Practice);
    FloatingDunkBar* bar = FloatingDunkBar::i();
    Transform* markerAt = bar->transform()->Find("Marker");
    Transform* targetAt = bar->transform()->Find("Target");
    ASSERT_TRUE(markerAt && targetAt);
    GameObject* marker = markerAt->gameObject();
    GameObject* target = targetAt->gameObject();
    int hits = 0, missed = 0;
    // Frames from the bar's opening to the tap: over one and a half sweeps of the marker.
    for (int wait : {3, 7, 9, 11, 13, 16, 22, 30}) {
        SCOPED_TRACE(wait);
        scores.clear();
        RunAtTheBasketWithAFullBar(p);
        ASSERT_TRUE(p->CanDunk(false));
        // Every other dunk starts from the K key tapped between two frames.
        const bool key = wait % 2 == 1;
        if (key) {
            world->Key(KeyCode::K, true);
            world->Key(KeyCode::K, false);
        } else {
            world->TouchDown(2, kRightButton);
        }
        world->Step();
        ASSERT_TRUE(p->IsDunking()) << (key ? "a quick key tap dunks" : "a touch dunks");
        EXPECT_FLOAT_EQ(p->DunkPower(), 0.0f);
        if (!key) world->TouchUp(2, kRightButton);
        world->TouchUp(1, kStick + Vector2{120.0f, 0.0f});
        world->Step();
        ASSERT_EQ(bar->ShootingPlayer(), p);
        world->Step(wait);
        // Where the marker stands on the bar in the frame the player sees (the bar follows the dunker).
        const float seen = marker->transform()->position().x - target->transform()->position().x;
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        for (GameObject* part : {marker, target}) {
            EXPECT_TRUE(part->GetComponent<Renderer>()->enabled()) << part->name();
            EXPECT_GT(part->transform()->position().y, 0.2f) << part->name() << " stands above the floor";
            const Vector3 at = camera->WorldToScreenPoint(part->transform()->position());
            EXPECT_GT(at.z, 0.0f);
            EXPECT_TRUE(at.x > 0.0f && at.x < 1280.0f && at.y > 0.0f && at.y < 720.0f) << part->name() << " in view";
        }
        world->TouchDown(3, kRightButton);
        world->Step();
        world->TouchUp(3, kRightButton);
        EXPECT_FLOAT_EQ(marker->transform()->position().x - target->transform()->position().x, seen)
            << "the marker stops where the tap caught it";
        const bool onTarget = std::fabs(seen) < 1.0f;
        (onTarget ? hits : missed)++;
        ASSERT_TRUE(p->HoldingBall());
        EXPECT_EQ(p->HoldingBall()->ShotWillScore(), onTarget);
        world->StepSeconds(5.0f);  // the dunk's slow motion stretches it
        ASSERT_EQ(scores.size(), onTarget ? 1u : 0u);
        if (onTarget) {
            EXPECT_EQ(scores[0].type, ShotType::Dunk);
            EXPECT_EQ(scores[0].points, 2);
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(missed, 0);
}

TEST_F(Play, APassFromTheLeftButtonReachesTheTeammate) {
    Player* p = Start(GameType::Arcade);
    Player* mate = p->Teammate();
    ASSERT_TRUE(mate);
    Place(p, {0.0f, 0.001f, 0.0f});
    mate->transform()->SetPosition({10.0f, 0.001f, 8.0f});
    Ball* b = GiveBall(p);
    ASSERT_TRUE(p->CanPass());
    world->TouchDown(2, kLeftButton);
    world->Step();
    world->TouchUp(2, kLeftButton);
    world->StepSeconds(2.0f);
    EXPECT_EQ(mate->HoldingBall(), b);
    EXPECT_EQ(p->HoldingBall(), nullptr);
}

// Every button asks about every touch of a frame: each finger must still press only the button under it.
TEST_F(Play, FingersOnBothButtonsAndTheStickInOneFrameHoldEachButtonUnderItsOwnFinger) {
    Player* p = Start(GameType::Arcade);
    Place(p, {0.0f, 0.001f, 0.0f});
    p->Teammate()->transform()->SetPosition({10.0f, 0.001f, 8.0f});
    GiveBall(p);  // both buttons take presses: pass and shoot
    Controller* c = Controller::i();
    UIControllerButton* left = c->leftButton.get();
    UIControllerButton* right = c->rightButton.get();
    ASSERT_TRUE(left && right);
    world->TouchDown(1, kStick);
    world->Step();
    world->TouchDown(2, kRightButton);
    world->TouchDown(3, kLeftButton);
    world->Step(2);
    EXPECT_TRUE(left->Clicking());
    EXPECT_TRUE(right->Clicking());
    world->TouchUp(2, kRightButton);
    world->Step();
    EXPECT_TRUE(left->Clicking()) << "the left finger still holds its button";
    EXPECT_FALSE(right->Clicking());
    world->TouchMove(3, kRightButton);  // a finger slid onto a button presses nothing
    world->Step();
    EXPECT_FALSE(left->Clicking());
    EXPECT_FALSE(right->Clicking());
    world->TouchDown(2, kLeftButton);
    world->Step();
    EXPECT_TRUE(left->Clicking());
    EXPECT_FALSE(right->Clicking()) << "the slid finger stays on the right button, unpressed";
}

TEST_F(Play, AStealAlwaysWinsTheBallAtLikelihoodOneAndNeverAtZero) {
    for (float likelihood : {1.0f, 0.0f}) {
        SCOPED_TRACE(likelihood);
        SetUp();
        AnimationManager::i()->stealLikelyhoodCurve = AnimationCurve::Linear(0, likelihood, 1, likelihood);
        Player* p = Start(GameType::Arcade);
        Controller::i()->canSteal = true;
        Player* victim = GameState::i()->Players[2].get();
        Place(p, {0.0f, 0.001f, 0.0f});
        victim->transform()->SetPosition({2.0f, 0.001f, 0.0f});
        GiveBall(victim);
        world->TouchDown(2, kLeftButton);
        world->Step();
        world->TouchUp(2, kLeftButton);
        world->Step();
        EXPECT_EQ(victim->IsStunned(), likelihood == 1.0f);
        EXPECT_EQ(victim->HoldsBall(), likelihood == 0.0f);
        EXPECT_EQ(p->Steals(), likelihood == 1.0f ? 1 : 0);
        EXPECT_NEAR(p->DunkPower(), likelihood == 1.0f ? 0.15f : 0.0f, 1e-5f);
    }
}

// A jump shooter put back on his feet before his release (a hand-over's walk sets his state idle)
// can be stolen from: the stun knocks the ball loose and ends his shot, so the game's end, which
// waits for every shot, is not kept waiting by his.
TEST_F(Play, AStealOfAPlayerInAJumpShotEndsHisShot) {
    AnimationManager::i()->stealLikelyhoodCurve = AnimationCurve::Linear(0, 1, 1, 1);
    Player* p = Start(GameType::Arcade);
    Controller::i()->canSteal = true;
    Player* victim = GameState::i()->Players[2].get();
    Place(p, {0.0f, 0.001f, 0.0f});
    victim->transform()->SetPosition({2.0f, 0.001f, 0.0f});
    GiveBall(victim);
    victim->ShootJump({});
    ASSERT_TRUE(victim->IsJumpShooting());
    victim->SetState(Player::State::Idle);
    world->TouchDown(2, kLeftButton);
    world->Step();
    world->TouchUp(2, kLeftButton);
    world->Step();
    ASSERT_TRUE(victim->IsStunned());
    EXPECT_FALSE(victim->HoldsBall());
    EXPECT_FALSE(victim->IsJumpShooting());
    world->StepSeconds(3.0f);
    EXPECT_FALSE(victim->IsShooting());
    EXPECT_FALSE(victim->IsJumpShooting());
}

TEST_F(Play, HidingAndShowingTheControlsWithinTheSlideLeavesThemShown) {
    Start(GameType::Practice);
    Controller* c = Controller::i();
    c->Hide(false);
    world->Step(6);
    c->Show(false);
    world->StepSeconds(0.8f);
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->transform()->position(), c->startPos);
    EXPECT_TRUE(c->leftButton->Visible());
    EXPECT_TRUE(c->rightButton->Visible());
    EXPECT_TRUE(c->joystick->active);
    c->Show(false);
    world->Step(6);
    c->Hide(false);
    world->StepSeconds(0.8f);
    EXPECT_FALSE(c->Visible());
    EXPECT_FALSE(c->rightButton->Visible());
}

TEST_F(Play, ADefenderTouchingAFallingShotGoaltendsForTheShooterButOnlineOnlyWhereHeIsLocal) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        SetUp();
        Player* p = Start(GameType::Arcade);
        Player* defender = GameState::i()->Players[2].get();
        Place(p, {34.0f, 0.001f, 4.0f});
        Ball* b = GiveBall(p);
        if (online) FindObjectOfType<MultiplayerGameManager>()->multiplayerGame = true;
        HoldRightButton(18);  // a miss, so only the touch can score it
        for (int i = 0; i < 240 && !(b->IsShooting() && b->rigidbody()->velocity().y < 0.0f); ++i) world->Step();
        ASSERT_TRUE(b->IsShooting());
        defender->CollideWithBall(b);
        if (online) {
            EXPECT_TRUE(scores.empty());  // the defender's own device counts it
        } else {
            ASSERT_EQ(scores.size(), 1u);
            EXPECT_EQ(scores[0].player, p);
            EXPECT_EQ(scores[0].points, 2);
        }
    }
}

TEST_F(Play, ABlockerTouchingARisingShotGetsTheBlockAndDunkPower) {
    Player* p = Start(GameType::Arcade);
    Player* defender = GameState::i()->Players[2].get();
    Place(p, {34.0f, 0.001f, 4.0f});
    defender->transform()->SetPosition({38.0f, 0.001f, 4.0f});
    Ball* b = GiveBall(p);
    HoldRightButton(48);
    for (int i = 0; i < 60 && !b->IsShooting(); ++i) world->Step();
    ASSERT_GT(b->rigidbody()->velocity().y, 0.0f);
    defender->Block(false);
    ASSERT_TRUE(defender->IsBlocking());
    defender->CollideWithBall(b);
    EXPECT_EQ(defender->Blocks(), 1);
    EXPECT_NEAR(defender->DunkPower(), 0.2f, 1e-5f);
    world->StepSeconds(3.0f);
    EXPECT_TRUE(scores.empty());
}

/// The box a renderer's bounds cover on the camera's picture, in pixels.
Rect OnPicture(const Camera* camera, const Bounds& b) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const Vector3 lo = b.min(), hi = b.max();
    for (int k = 0; k < 8; ++k) {
        const Vector3 p = camera->WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A dunk started from the controls: on every frame its name shows, the name stands above the floor,
// whole in the picture, under the dunker and clear of the timing bar.
TEST_F(Play, TheDunkNameShowsUnderTheDunkerAboveTheFloorForTheWholeDunk) {
    Player* p = Start(GameType::Practice);
    RunAtTheBasketWithAFullBar(p);
    world->TouchDown(2, kRightButton);
    world->Step();
    ASSERT_TRUE(p->IsDunking());
    world->TouchUp(2, kRightButton);
    world->TouchUp(1, kStick + Vector2{120.0f, 0.0f});
    FloatingDunkName* label = FloatingDunkName::i();
    Renderer* name = label->text->GetComponent<Renderer>();
    Renderer* track = FloatingDunkBar::i()->transform()->Find("Track")->gameObject()->GetComponent<Renderer>();
    int shown = 0;
    for (int frame = 0; frame < 600 && (frame < 10 || label->shootingPlayer); ++frame) {
        world->Step();
        if (!name->enabled() || !p->IsDunking()) continue;
        ++shown;
        const Camera* camera = Camera::main();
        const Rect seen = OnPicture(camera, name->bounds());
        const Vector3 hips = camera->WorldToScreenPoint(p->HipsPosition());
        SCOPED_TRACE(frame);
        EXPECT_GT(name->bounds().min().y, 0.0f) << "the name stands above the floor";
        EXPECT_TRUE(seen.xMin() >= 0.0f && seen.yMin() >= 0.0f && seen.xMax() <= static_cast<float>(Screen::width) &&
                    seen.yMax() <= static_cast<float>(Screen::height))
            << "the name is whole in the picture";
        EXPECT_LT(seen.yMax(), hips.y) << "under the dunker";
        // Once it has grown in (the dunk camera eases in meanwhile), it spans the dunker's hips.
        EXPECT_TRUE(seen.width <= 60.0f || (seen.xMin() < hips.x && hips.x < seen.xMax())) << "the name stands under the dunker";
        if (track->enabled()) {
            EXPECT_LT(seen.yMax(), OnPicture(camera, track->bounds()).yMin()) << "under the timing bar";
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(shown, 30);
}

// The dunk's name fades out over 0.4 s after 8 s on show, then goes.
TEST_F(Play, TheDunkNameFadesOutBeforeItGoes) {
    Player* p = Start(GameType::Practice);
    FloatingDunkName* label = FloatingDunkName::i();
    Renderer* text = label->text->GetComponent<Renderer>();
    label->shootingPlayer = p;
    label->Show();
    world->StepSeconds(8.2f);
    ASSERT_TRUE(text->enabled());
    EXPECT_GT(text->material()->color().a, 0.2f);
    EXPECT_LT(text->material()->color().a, 0.8f);
    world->StepSeconds(0.5f);
    EXPECT_FALSE(text->enabled());
}

TEST_F(Play, TheDunkNameClosesTheBarOnlyWhileTheBarServesItsOwnPlayer) {
    Player* p = Start(GameType::Arcade);
    Player* other = GameState::i()->Players[1].get();
    FloatingDunkBar* bar = FloatingDunkBar::i();
    FloatingDunkName* label = FloatingDunkName::i();
    for (bool same : {false, true}) {
        SCOPED_TRACE(same);
        bar->Show(p);
        label->shootingPlayer = same ? p : other;
        label->Show();
        world->StepSeconds(9.0f);
        EXPECT_EQ(label->shootingPlayer.get(), nullptr);
        EXPECT_EQ(bar->ShootingPlayer(), same ? nullptr : p);
    }
}

}  // namespace
}  // namespace cs::test
