// Whole arcade games on the real court, the main player played by the robot finger.
#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "modes/DunkManager.h"
#include "modes/VSScreen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"
#include "players/PlayerManager.h"
#include "players/CharacterManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "presentation/Vignette.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"
#include "support/GameWorld.h"
#include "ui/GoalTendingUI.h"
#include "platform/render/TextMesh.h"

namespace cs::test {
namespace {

int Events(const RecordingAnalytics* a, const char* name) { return a->Count(RecordingAnalytics::Kind::Event, name); }

bool AShotInFlight() {
    // A ball may be gone while its reference is still listed, so the pointer is tested before use.
    for (const Ref<Ball>& r : BallManager::i()->Balls())
        if (Ball* b = r.get(); b && b->gameObject()->activeInHierarchy() && b->IsShooting()) return true;
    return false;
}

/// A falling shot in flight, or null.
Ball* AFallingShot() {
    // The owner is required as well, because the caller goes straight on to use the shooter's
    // team.
    for (const Ref<Ball>& r : BallManager::i()->Balls())
        if (Ball* b = r.get(); b && b->gameObject()->activeInHierarchy() && b->IsShooting() && b->Owner() &&
                               b->rigidbody()->velocity().y < 0.0f)
            return b;
    return nullptr;
}

/// Some camera that draws the renderer's layer has its whole bounds inside its picture.
bool WhollyInView(const Renderer* r) {
    const Bounds b = r->bounds();
    // Bounds without width or height, as with nothing to draw, would otherwise pass as a point
    // inside the picture.
    if (b.size().x <= 0.0f || b.size().y <= 0.0f) return false;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        // The mask holds one bit per layer: a renderer on layer 5 needs bit 32 set.
        if (!camera->enabled() || !(camera->cullingMask & (1 << r->gameObject()->layer()))) continue;
        bool inside = true;
        for (const Vector3 corner : {b.min(), b.max()}) {
            // The result is in pixels, with z as the distance in front of the camera. Testing z
            // matters because a point behind the camera can still land on valid pixel coordinates.
            const Vector3 p = camera->WorldToScreenPoint(corner);
            inside = inside && p.x >= 0.0f && p.x <= static_cast<float>(Screen::width) && p.y >= 0.0f &&
                     p.y <= static_cast<float>(Screen::height) && p.z > camera->nearClipPlane &&
                     p.z < camera->farClipPlane;
        }
        if (inside) return true;
    }
    return false;
}

// A defender's touch on a falling shot awards the basket to the shooter, and the call's banner shows
// in the player's view: at the basket the play is at, whichever the camera looks at then.
TEST(ArcadeScenario, AGoalTendingCallShowsItsBannerInView) {
    GameWorld w(GameType::Arcade, 2);
    ASSERT_TRUE(w.ok());
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    // The second round shows that the banner comes back after it has been hidden once.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        Ball* shot = nullptr;
        // The condition stores the ball as it tests it, so shot is the one found in the frame
        // where the wait stopped.
        ASSERT_TRUE(w.RunUntil([&] { return (shot = AFallingShot()) != nullptr; }, 40.0f));
        Player* shooter = shot->Owner();
        Player* defender = nullptr;
        // A defender in the middle of a steal, a stun or a pass touches no ball.
        for (const Ref<Player>& p : w.state()->Players)
            if (p && p->TeamNum() != shooter->TeamNum() && !p->IsStealing() && !p->IsStunned() && !p->IsPassing())
                defender = p.get();
        ASSERT_NE(defender, nullptr);
        // Team 0 scores on the left and team 1 on the right. The score is read before the touch,
        // since the award is checked straight after it with no frame run in between.
        const int before = shooter->TeamNum() == 0 ? w.court()->LeftScore() : w.court()->RightScore();
        w.In([&] { defender->CollideWithBall(shot); });
        EXPECT_GT(shooter->TeamNum() == 0 ? w.court()->LeftScore() : w.court()->RightScore(), before);
        GoalTendingUI* banner = w.In([] { return GoalTendingUI::i(); });
        ASSERT_TRUE(banner->visible);
        const Renderer* text = banner->textMesh->GetComponent<Renderer>();
        EXPECT_EQ(banner->textMesh->text(), "GOAL TENDING");
        // The waits add up: the banner is checked at once and again 1.5 s later. The run after the
        // loop brings the total to 6.5 s, by when the text must be off.
        for (float after : {0.0f, 1.5f}) {
            w.Run(after);
            EXPECT_TRUE(text->enabled()) << after << " s after the call";
            EXPECT_TRUE(w.In([&] { return WhollyInView(text); })) << after << " s after the call";
        }
        w.Run(5.0f);
        EXPECT_FALSE(text->enabled()) << "gone a few seconds later";
    }
}

TEST(ArcadeScenario, ATieAtTheBuzzerPlaysOnUntilTheNextBasket) {
    GameWorld w(GameType::Arcade, 5);  // a seed with no basket between the levelling and the buzzer
    ASSERT_TRUE(w.ok());
    // A short game reaches the buzzer quickly while leaving ten seconds of normal play before the
    // score is levelled.
    w.gm()->arcadeGameLength = 12.0f;
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    // Level the score just before the buzzer, once the robot's last shot has come down.
    ASSERT_TRUE(w.RunUntil([&] { return w.court()->GameClock() < 2.0f; }, 20.0f));
    // The robot stops first and any shot in the air is waited out; a basket landing after the
    // score is levelled would break the tie.
    w.playing = false;
    ASSERT_TRUE(w.RunUntil([&] { return !AShotInFlight(); }, 1.5f));
    w.court()->SetRightScore(w.court()->LeftScore());
    ASSERT_TRUE(w.RunUntil([&] { return !w.court()->GameClockActive(); }, 2.0f));
    // Three seconds is well beyond the second or so in which a leader is found, so a game that
    // wrongly ended on a tie would show it here.
    w.Run(3.0f);
    EXPECT_TRUE(w.court()->GameOn()) << "play goes on without clock";
    EXPECT_TRUE(w.state()->GameActive);
    EXPECT_FALSE(w.court()->GameClockActive());
    EXPECT_FALSE(w.log().Contains("Game Over"));
    EXPECT_EQ(Events(w.analytics, "Game End"), 0);
    // The sum rises whichever side scores, so the wait below need not know who will.
    const int points = w.court()->LeftScore() + w.court()->RightScore();
    w.playing = true;
    ASSERT_TRUE(w.RunUntil([&] { return w.court()->LeftScore() + w.court()->RightScore() > points; }, 30.0f))
        << "the next basket, either side's";
    EXPECT_NE(w.court()->LeftScore(), w.court()->RightScore());
    const float scoredAt = w.gm()->GameTime();
    // The wait allows 1.2 s so that a slightly late ending still reaches the stricter 1.05 s check
    // on the game's own time.
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->endingGame; }, 1.2f)) << "the leader is found within a second";
    EXPECT_LE(w.gm()->GameTime() - scoredAt, 1.05f);
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 15.0f));
    EXPECT_EQ(Events(w.analytics, "Game End"), 1);
    // The end screen's match report follows the game's end report.
    const auto& calls = w.analytics->calls;
    // Searches backwards for the last call of that name and gives -1 when there is none. Testing k
    // before lowering it keeps the unsigned index from wrapping at zero.
    auto lastOf = [&](const char* name) {
        for (size_t k = calls.size(); k-- > 0;)
            if (calls[k].name == name) return static_cast<int>(k);
        return -1;
    };
    // Needed before the order check: a missing report gives -1, which would count as earlier than
    // any other.
    EXPECT_GE(lastOf("Game End"), 0);
    EXPECT_LT(lastOf("Game End"), lastOf("Team Match End"));
    EXPECT_EQ(calls.back().name, "Team Match End");
    EXPECT_TRUE(w.log().Contains("Game Over GameClockExpired"));
}

TEST(ArcadeScenario, APauseHoldsTheClockAtATimeScaleOfAThousandthUntilResumed) {
    GameWorld w(GameType::Arcade, 5);
    ASSERT_TRUE(w.RunUntilActive());
    w.playing = true;
    w.Run(2.0f);
    w.Press("Pause");
    w.Step(2);
    ASSERT_TRUE(w.gm()->Paused());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    // Taken once the pause is confirmed, so the frames before it took hold do not count against
    // the clock.
    const float clock = w.court()->GameClock(), played = w.gm()->GameTime();
    w.Run(10.0f);
    // A clock merely slowed to a thousandth would still lose 0.01 s in ten seconds, far more than
    // this comparison forgives.
    EXPECT_FLOAT_EQ(w.court()->GameClock(), clock) << "the game clock stands";
    EXPECT_FLOAT_EQ(w.gm()->GameTime(), played);
    w.Press("Pause");  // the pause screen's resume sends the same toggle
    w.Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    w.Run(1.0f);
    // The tolerance of a tenth covers the frames stepped around the resume.
    EXPECT_NEAR(clock - w.court()->GameClock(), 1.0f, 0.1f);
}

TEST(ArcadeScenario, TheVersusSequenceClosesOnThePlayersCentreCourtPoseAndTheCourtsOwnColour) {
    GameWorld w(GameType::Arcade, 6);
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
    w.Step(2);
    w.In([] {  // each side's flag shows its team's logo
        CharacterManager* catalogue = CharacterManager::i();
        // Listed in the order of the screen's flags: the selected character's team first, the
        // opponent's second.
        const Team* sides[] = {catalogue->TeamForCharID(catalogue->SelectedCharacterID()),
                               catalogue->TeamForCharID(PlayerManager::i()->OpponentID())};
        const VSScreen* vs = VSScreen::i();
        ASSERT_EQ(vs->flags.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            // A failed ASSERT in a lambda leaves only the lambda; the test records the failure and
            // carries on below.
            ASSERT_NE(sides[k], nullptr);
            const std::shared_ptr<Texture> shown = vs->flags[k]->material()->mainTexture();
            ASSERT_NE(shown, nullptr) << "flag " << k << " is blank";
            // Compares addresses, so the flag must show the team's very texture and not a
            // lookalike.
            EXPECT_EQ(shown.get(), sides[k]->logoTex.get()) << "flag " << k;
        }
    });
    Court* court = Court::current();
    ASSERT_TRUE(court && court->surfaceRenderer);
    // Checked while the versus screen is still up; the same court is compared with its own colour
    // once the screen has gone.
    EXPECT_EQ(court->surfaceRenderer->material()->color(), (Color{0.3f, 0.3f, 0.3f, 1.0f})) << "dimmed behind the screen";
    ASSERT_TRUE(w.RunUntil([] { return !VSScreen::Exists(); }, 7.0f));
    for (const Ref<Player>& r : w.state()->Players) {
        Player* p = r.get();
        ASSERT_NE(p, nullptr);
        Vector3 at = p->transform()->position(), spot = p->GetCenterCourtPos();
        // Height is dropped so that only the distance along the floor counts.
        at.y = spot.y = 0.0f;
        EXPECT_LT((at - spot).magnitude(), 0.5f) << p->gameObject()->name();
    }
    EXPECT_EQ(court->surfaceRenderer->material()->color(), court->SurfaceColor());
    Ball* ball = BallManager::i()->MainBall();
    ASSERT_TRUE(ball->gameObject()->activeInHierarchy());
    EXPECT_NEAR(ball->transform()->position().y, 6.5f, 0.01f) << "held over centre court for the jump ball";
}

// Once the versus camera has closed in, both logos show whole and read the right way round: each
// flag's front face (a quad faces its -z) looks at the camera.
TEST(ArcadeScenario, TheVersusLogosShowWholeAndUnmirroredFromTheCloserView) {
    GameWorld w(GameType::Arcade, 6);
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
    w.Run(2.6f);  // the 2.5 s pan to the closer view
    w.In([] {
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const float h = static_cast<float>(Screen::height), wide = static_cast<float>(Screen::width);
        for (const Ref<Renderer>& flag : VSScreen::i()->flags) {
            ASSERT_TRUE(flag);
            Transform* t = flag->transform();
            const Vector3 toCamera = camera->transform()->position() - t->position();
            // The dot product is positive when the camera is on the front side. With forward along
            // +z and the camera 5 units towards -z, it is (0,0,-1) times (0,0,-5), which gives 5.
            EXPECT_GT(Vector3::Dot(-t->forward(), toCamera), 0.0f) << t->gameObject()->name() << " shows its back";
            const Vector3 half = t->lossyScale() * 0.5f;
            for (const float side : {-half.x, half.x}) {
                // Projects the two ends of the flag's top edge. Screen y grows upwards, so staying
                // below the height means the top is not cut off, and x is held between the left
                // and right edges.
                const Vector3 p = camera->WorldToScreenPoint(t->position() + Vector3{side, half.y, 0.0f});
                EXPECT_TRUE(p.y < h && p.x > 0.0f && p.x < wide)
                    << t->gameObject()->name() << " is cut at " << p.x << "," << p.y;
            }
        }
    });
}

TEST(ArcadeScenario, ADunkDarkensTheEdgesThroughTheScenesOwnVignette) {
    GameWorld w(GameType::Arcade, 1, [] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(w.ok());
    int started = 0, ended = 0;
    bool overlayOn = false;
    Subscription start(DunkManager::dunkStartEvent, [&](Player*) { ++started; });
    // Adds one only if a start has been seen, so an end without its start cannot finish the wait.
    // Both subscriptions are declared after the counters they capture by reference and so are
    // destroyed before them.
    Subscription end(DunkManager::dunkEndEvent, [&](Player*) { ended += started > 0; });
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    w.In([&] { w.state()->MainPlayer()->SetDunkPower(1.0f); });  // the bar is full: the robot may dunk
    ASSERT_TRUE(w.RunUntil([&] {
        // Latched with |= on each check, because the overlay is on for only part of the wait and
        // may be off again by the time the end is seen.
        if (started > 0 && Vignette::i()) overlayOn |= Vignette::i()->vignetteCamera->isActiveAndEnabled();
        return ended > 0;
    }, 60.0f)) << "somebody dunks";
    // Gives the overlay a second to go off before it is checked.
    w.Run(1.0f);
    EXPECT_EQ(w.log().CountContaining("There is no"), 0);
    EXPECT_TRUE(overlayOn) << "the overlay camera draws during the dunk";
    ASSERT_NE(Vignette::i(), nullptr);
    EXPECT_FALSE(Vignette::i()->vignetteCamera->isActiveAndEnabled()) << "and is off again after it";
}

}  // namespace
}  // namespace cs::test
