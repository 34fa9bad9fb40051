// Practice as a player meets it on a desktop: the title's practice game, walked with the keys, seen
// through the follow camera beside the on-screen controls at 16:9 and at 4:3; the tutorial and the
// online Shootout framed by the same camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/PrefsSandbox.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/Tutorial.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "support/OnlinePair.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIControllerButton.h"

namespace cs::test {
namespace {

/// A rectangle of the screen in viewport fractions (0..1 from the lower left).
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vector3 v) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool OnScreen() const { return x0 >= 0.0f && y0 >= 0.0f && x1 <= 1.0f && y1 <= 1.0f; }
    std::string Text() const {
        char text[80];
        std::snprintf(text, sizeof text, "(%.3f, %.3f)-(%.3f, %.3f)", x0, y0, x1, y1);
        return text;
    }
};

/// Where a world box shows through a camera.
Box OnScreen(const Camera* cam, const Bounds& b) {
    Box box;
    const Vector3 lo = b.min(), hi = b.max();
    for (int k = 0; k < 8; ++k)
        box.Add(cam->WorldToViewportPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
    return box;
}

Player* Main() { return GameState::i()->MainPlayer().get(); }
Vector3 At() { return Main()->transform()->position(); }

/// The joystick's ring and the two buttons on screen.
std::vector<Box> Controls() {
    Joystick* stick = Controller::i()->joystick.get();
    const Camera* cam = stick->transform()->parent()->parent()->gameObject()->GetComponent<Camera>();
    std::vector<Box> out;
    for (Transform* t : {stick->background.get(), Controller::i()->leftButton->transform(),
                         Controller::i()->rightButton->transform()})
        out.push_back(OnScreen(cam, t->gameObject()->GetComponent<Renderer>()->bounds()));
    return out;
}
/// A standing player's body (his capsule's box) on screen.
Box PlayerBox(const Player* p) {
    return OnScreen(GameCamera::i()->Camera(), Bounds(p->transform()->position() + Vector3{0, 3, 0}, {2, 6, 2}));
}
Box PlayerBox() { return PlayerBox(Main()); }
/// Everything a rack shows (frame and balls) on screen.
Box RackBox(GameObject* rack) {
    std::vector<Renderer*> parts = rack->GetComponentsInChildren<Renderer>();
    std::erase_if(parts, [](const Renderer* r) { return !r->isActiveAndEnabled(); });
    Bounds all = parts.front()->bounds();
    for (Renderer* r : parts) all.Encapsulate(r->bounds());
    return OnScreen(GameCamera::i()->Camera(), all);
}
Box RackBox(const char* path) { return RackBox(GameObject::Find(path)); }
/// What of the controls the box lies under, or nothing.
std::string UnderControls(const Box& b) {
    std::string out;
    for (const Box& c : Controls())
        if (b.Overlaps(c)) out += " over " + c.Text();
    return out;
}

class PracticeCourt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenTitleScene(world));
        world.In([] {
            ::cs::SendMessage(TitleManager::i()->gameObject(), "PracticePressed", {}, SendMessageOptions::RequireReceiver);
        });
        ASSERT_TRUE(world.StepUntil([] { return GameState::i()->GameActive && GameState::i()->CurrentState == GameState::State::Playing; },
                                    15.0f));
        world.StepSeconds(1.5f);  // the follow camera settles on the player
    }
    void TearDown() override { world.In([] { Screen::SetSize(1280, 720); }); }

    /// Holds the keys for the seconds, lets go and gives the camera a moment to settle.
    void Walk(std::initializer_list<KeyCode> keys, float seconds) {
        for (KeyCode k : keys) world.Key(k, true);
        world.StepSeconds(seconds);
        for (KeyCode k : keys) world.Key(k, false);
        world.StepSeconds(1.5f);
    }
    /// Runs the check at 1280x720 and at 800x600 (the anchored controls follow the window).
    void AtBothSizes(const std::function<void(const std::string&)>& check) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            // clang 14 captures no structured binding: the sizes by init-captures.
            world.In([w = w, h = h] { Screen::SetSize(w, h); });
            world.Step(3);
            world.In([&, w = w, h = h] { check(std::to_string(w) + "x" + std::to_string(h)); });
        }
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
};

TEST_F(PracticeCourt, TheCameraKeepsThePlayerOnScreenAndClearOfTheControlsAllOverTheFloor) {
    struct Stop {
        const char* where;
        std::initializer_list<KeyCode> keys;
        float seconds;
        bool (*reached)(Vector3);
    };
    const Stop stops[] = {
        {"start", {}, 0.0f, [](Vector3) { return true; }},
        {"near sideline", {KeyCode::A, KeyCode::S}, 1.5f, [](Vector3 p) { return p.z < -22.0f; }},
        {"near corner by the basket", {KeyCode::D}, 3.0f, [](Vector3 p) { return p.x > 45.0f && p.z < -22.0f; }},
        {"in from the baseline", {KeyCode::A}, 0.25f, [](Vector3 p) { return p.x > 40.0f && p.z < -22.0f; }},
        {"far sideline by the basket", {KeyCode::W}, 2.5f, [](Vector3 p) { return p.x > 40.0f && p.z > 22.0f; }},
        {"far corner by the basket", {KeyCode::D}, 1.0f, [](Vector3 p) { return p.x > 45.0f && p.z > 22.0f; }},
        {"far side at the other end", {KeyCode::A}, 3.0f, [](Vector3 p) { return p.x < -10.0f && p.z > 22.0f; }},
        {"near side at the other end", {KeyCode::S}, 3.0f, [](Vector3 p) { return p.x < -10.0f && p.z < -22.0f; }},
        {"near corner at the other end", {KeyCode::A}, 2.0f, [](Vector3 p) { return p.x < -45.0f && p.z < -22.0f; }},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.where);
        Walk(s.keys, s.seconds);
        const Vector3 p = world.In(At);
        ASSERT_TRUE(s.reached(p)) << "the player stands at " << p.x << ", " << p.z;
        AtBothSizes([&](const std::string& size) {
            const Box body = PlayerBox();
            EXPECT_TRUE(body.OnScreen()) << size << ": " << body.Text();
            for (const Box& c : Controls()) EXPECT_FALSE(body.Overlaps(c)) << size << ": " << body.Text() << " over " << c.Text();
        });
    }
}

// Running on past the basket, or toward the camera, stops with the whole body still inside the lines.
TEST_F(PracticeCourt, ThePlayerStopsWithHisBodyInsideTheLines) {
    Walk({KeyCode::D}, 2.5f);
    const float radius = world.In([] { return Main()->characterController->radius(); });
    EXPECT_LE(world.In(At).x + radius, 50.0f + 1e-3f) << "past the basket onto the apron";
    EXPECT_GT(world.In(At).x, 45.0f) << "the run reaches the baseline";
    Walk({KeyCode::S}, 2.5f);
    EXPECT_GE(world.In(At).z - radius, -25.0f - 1e-3f) << "over the near sideline";
    EXPECT_LT(world.In(At).z, -22.0f) << "the run reaches the sideline";
}

TEST_F(PracticeCourt, TheRacksShowClearOfTheControlsInTheOpeningView) {
    AtBothSizes([&](const std::string& size) {
        for (const char* rack : {"Racks/Practice Rack 1", "Racks/Practice Rack 2"}) {
            const Box seen = RackBox(rack);
            EXPECT_TRUE(seen.OnScreen()) << size << " " << rack << ": " << seen.Text();
            for (const Box& c : Controls()) EXPECT_FALSE(seen.Overlaps(c)) << size << " " << rack << ": " << seen.Text() << " over " << c.Text();
        }
    });
}

// The desktop's keys and the pad's stick steer by the view's fixed heading: a held push to the right
// runs straight toward the right of the screen while the camera sways and eases after the player, in
// the follow pose and in the alternate one (whose shipped view looks along the court as well).
TEST_F(PracticeCourt, KeysAndThePadRunStraightByTheViewWhileTheCameraMoves) {
    struct Case {
        const char* how;
        bool pad, alternate;
    };
    for (const Case c : {Case{"keys", false, false}, Case{"pad", true, false}, Case{"keys, alternate pose", false, true},
                         Case{"pad, alternate pose", true, true}}) {
        SCOPED_TRACE(c.how);
        world.In([&] {
            Main()->transform()->SetPosition({0.0f, 0.001f, 0.0f});
            GameCamera* cam = GameCamera::i();
            cam->useAltView = c.alternate;
            cam->FollowingPlayer = Main();
            cam->SetState(GameCamera::State::FollowingPlayer, true);
        });
        world.Step(3);
        const Vector3 from = world.In(At);
        const auto push = [&](bool on) {
            world.In([&] {
                if (c.pad)
                    InputFeed::PadAxis(PadAxis::LeftX, on ? 1.0f : 0.0f);
                else
                    InputFeed::Key(KeyCode::D, on);
            });
        };
        push(true);
        float drift = 0.0f, yawLo = 360.0f, yawHi = -360.0f;
        for (int frame = 0; frame < 45; ++frame) {
            world.Step();
            world.In([&] {
                drift = std::max(drift, std::fabs(At().z - from.z));
                const Vector3 look = GameCamera::i()->Camera()->transform()->forward();
                const float yaw = std::atan2(look.x, look.z) * Mathf::Rad2Deg;
                yawLo = std::min(yawLo, yaw), yawHi = std::max(yawHi, yaw);
            });
        }
        push(false);
        world.StepSeconds(0.5f);
        EXPECT_GT(yawHi - yawLo, 0.02f) << "the camera turns meanwhile";
        EXPECT_GT(world.In(At).x - from.x, 10.0f) << "runs toward the right of the screen";
        EXPECT_LT(drift, 0.01f) << "and keeps to a straight line";
    }
}

// A held key walks straight to a rack and the player comes to rest short of it after letting go.
TEST_F(PracticeCourt, AHeldKeyWalksStraightToARackWithoutOvershooting) {
    const Vector3 from = world.In(At);
    const float rackZ = world.In([] { return GameObject::Find("Racks/Practice Rack 2")->transform()->position().z; });
    ASSERT_GT(rackZ - from.z, 12.0f);
    world.Key(KeyCode::W, true);
    ASSERT_TRUE(world.StepUntil([&] { return At().z > rackZ - 7.0f; }, 3.0f));
    world.Key(KeyCode::W, false);
    world.StepSeconds(1.0f);
    const Vector3 stop = world.In(At);
    EXPECT_NEAR(stop.x, from.x, 0.01f) << "no curve";
    EXPECT_LT(stop.z, rackZ - 3.0f) << "no overshoot into the rack";
}

/// Whether the practice signs (adding a teammate or an opponent) show any part of themselves; no signs: false.
bool SignsShow() {
    bool shows = false;
    for (const char* sign : {"Add Teammate", "Add Opponent"})
        if (GameObject* go = GameObject::Find(sign))
            for (Renderer* r : go->GetComponentsInChildren<Renderer>(true)) shows = shows || r->isActiveAndEnabled();
    return shows;
}

// The signs on the far sideline go with the game's controls: none of them stands beside or shows
// through the pause and statistics panels.
TEST_F(PracticeCourt, TheSignsGoWhileThePauseAndStatisticsPanelsAreUp) {
    EXPECT_TRUE(world.In(SignsShow)) << "in play";
    world.Key(KeyCode::Escape, true);
    world.Key(KeyCode::Escape, false);
    world.Step(3);
    ASSERT_TRUE(world.In([] { return GameManager::Current()->Paused(); }));
    EXPECT_FALSE(world.In(SignsShow)) << "paused";
    world.In([] { GameManager::Current()->StatsButtonPressed(); });
    world.Step(3);
    EXPECT_FALSE(world.In(SignsShow)) << "the statistics panel";
    world.In([] { GameManager::Current()->ResumeButtonPressed(); });
    world.Step(3);
    ASSERT_FALSE(world.In([] { return GameManager::Current()->Paused(); }));
    EXPECT_TRUE(world.In(SignsShow)) << "resumed";
}

/// The joystick is drawn and steers the player toward the held key's direction.
struct Stick {
    bool drawn, steering;
};
Stick StickNow() {
    Joystick* j = Controller::i()->joystick.get();
    return {j->stickRenderer->enabled() && j->backgroundRenderer->enabled(), j->inputDown && j->GetInput().sqrMagnitude() > 0.5f};
}

// S held, then a quick K (shoot) tap at several timings, the stick fixed and floating: the stick stays
// drawn and steers all along, and a key held through Pause and Resume steers again once play is back.
TEST_F(PracticeCourt, TheStickStaysDrawnAndSteersThroughAShotTapAndAPauseWithAKeyHeld) {
    world.Key(KeyCode::W, true);
    ASSERT_TRUE(world.StepUntil([] { return Main()->HoldsBall(); }, 4.0f)) << "a ball from the rack";
    world.Key(KeyCode::W, false);
    world.StepSeconds(0.5f);
    struct Tap {
        const char* how;
        int framesHeld;  ///< 0: down and up between two frames
    };
    for (bool floating : {false, true})
        for (const Tap tap : {Tap{"down and up in one frame", 0}, Tap{"one frame", 1}, Tap{"a few frames", 5}}) {
            SCOPED_TRACE(std::string(floating ? "floating, " : "fixed, ") + tap.how);
            world.In([&] { Controller::i()->joystick->SetFloating(floating); });
            world.Key(KeyCode::S, true);
            world.StepSeconds(0.25f);
            world.Key(KeyCode::K, true);
            world.Step(tap.framesHeld);
            world.Key(KeyCode::K, false);
            for (int frame = 0; frame < 90; ++frame) {
                world.Step();
                const Stick now = world.In(StickNow);
                ASSERT_TRUE(now.drawn && now.steering) << "frame " << frame << " after the tap";
            }
            world.Key(KeyCode::Escape, true);
            world.Key(KeyCode::Escape, false);
            world.Step(3);
            ASSERT_TRUE(world.In([] { return GameManager::Current()->Paused(); }));
            world.In([] { GameManager::Current()->ResumeButtonPressed(); });
            world.StepSeconds(0.5f);
            const Vector3 from = world.In(At);
            world.StepSeconds(0.5f);
            const Stick resumed = world.In(StickNow);
            EXPECT_TRUE(resumed.drawn && resumed.steering) << "the held S after Resume";
            EXPECT_LT(world.In(At).z, from.z - 1.0f) << "walks toward the camera";
            world.Key(KeyCode::S, false);
            world.Key(KeyCode::W, true);
            world.StepSeconds(0.6f);
            world.Key(KeyCode::W, false);
            world.StepSeconds(0.5f);
        }
}


/// While the camera follows the main player: his body on screen and clear of the controls, and every
/// shown rack that has balls clear of them too. Returns what went wrong, or nothing.
std::string FramingFaults(const std::vector<BallRack*>& racks) {
    GameCamera* cam = GameCamera::i();
    // The rig eases back from a dunk or a shot's view: the follow pose stands at z = -50.
    if (cam->GetState() != GameCamera::State::FollowingPlayer || !Controller::i()->Visible() ||
        std::fabs(cam->transform()->position().z + 50.0f) > 0.5f)
        return {};
    std::string out;
    const Box body = PlayerBox();
    if (!body.OnScreen() && At().y < 0.1f) out += " player off screen " + body.Text();
    if (const std::string under = UnderControls(body); !under.empty()) out += " player " + body.Text() + under;
    for (BallRack* rack : racks)
        if (rack && rack->gameObject()->activeInHierarchy() && rack->VisibleBalls() > 0) {
            const Box seen = RackBox(rack->gameObject());
            if (const std::string under = UnderControls(seen); !under.empty()) out += " rack " + seen.Text() + under;
        }
    return out;
}

TEST(TutorialCourt, TheCameraKeepsThePlayerAndTheRackClearOfTheControls) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    ASSERT_TRUE(world.Load("Start"));
    world.Step();
    ASSERT_TRUE(world.Load("Hangar"));
    RobotFinger finger;
    int checked = 0, faults = 0;
    for (int frame = 0; frame < 100 * 60; ++frame) {
        world.In([&] {
            finger.Step();
            if (frame % 15 || GameState::i()->GameType != GameType::Tutorial || !GameState::i()->GameActive) return;
            Player* p = Main();
            if (!p || p->IsDunking() || (Tutorial::Exists() && Tutorial::i()->Visible())) return;
            ++checked;
            const std::string f = FramingFaults({BallRacks::i()->tutorialRack.get()});
            if (!f.empty() && faults++ < 12) ADD_FAILURE() << "at " << At().x << ", " << At().z << ":" << f;
        });
        world.Step();
    }
    EXPECT_GT(checked, 100);
}

// Two copies of the game play an online Shootout, one in each half of the court.
TEST(ShootoutCourt, TheCameraKeepsEachPlayerAndHisRackClearOfTheControls) {
    OnlinePair pair;
    pair.OpenTitles();
    pair.PressShootout();
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 40.0f));
    int checked = 0, faults = 0;
    float sides[2] = {0.0f, 0.0f};
    pair.betweenFrames = [&] {
        int n = 0;
        for (OnlineSide* s : {pair.a.get(), pair.b.get()}) {
            s->playing = true;
            s->In([&] {
                if (!GameState::i()->GameActive || Time::frameCount % 15) return;
                Player* p = Main();
                if (!p || p->IsDunking()) return;
                ++checked;
                sides[n] = At().x;
                std::vector<BallRack*> racks;
                for (const auto& r : BallRacks::i()->aroundTheWorldRacks)
                    if (r && r->Owner() == p) racks.push_back(r.get());
                const std::string f = FramingFaults(racks);
                if (!f.empty() && faults++ < 12) ADD_FAILURE() << (n ? "B" : "A") << " at " << At().x << ", " << At().z << ":" << f;
            });
            ++n;
        }
    };
    pair.Run(40.0f);
    pair.betweenFrames = nullptr;
    EXPECT_GT(checked, 150);
    EXPECT_LT(sides[0] * sides[1], 0.0f) << "the players shoot in opposite halves";
}

// The joystick and the two buttons stay whole inside the window and apart, in a window opened at any
// shape and after it is resized mid-game to any other (the stick held meanwhile); the right button is
// taken at its full swell (a dunk within reach).
TEST(ControlsLayout, NoTwoControlsOverlapAtAnyShapeBeforeOrAfterAResize) {
    const std::pair<int, int> shapes[] = {{1280, 720}, {800, 600}, {1280, 1024}};
    PrefsSandbox sandbox;
    auto expectApart = [](const std::string& shape) {
        Transform* right = Controller::i()->rightButton->transform();
        const Vector3 resting = right->localScale();
        const float swell = Controller::i()->rightButtonScaleRange.max;
        right->SetLocalScale({swell, swell, swell});
        const std::vector<Box> boxes = Controls();
        right->SetLocalScale(resting);
        const char* names[] = {"joystick", "left button", "right button"};
        for (size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(boxes[a].OnScreen()) << shape << ": " << names[a] << " " << boxes[a].Text();
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].Overlaps(boxes[b]))
                    << shape << ": " << names[a] << " " << boxes[a].Text() << " over " << names[b] << " " << boxes[b].Text();
        }
    };
    for (const auto& [w, h] : shapes) {
        const std::string opened = std::to_string(w) + "x" + std::to_string(h);
        TestWorld world{ContentDir()};
        world.In([w = w, h = h] { Screen::SetSize(w, h); });
        ASSERT_TRUE(OpenTitleScene(world));
        world.In([] {
            ::cs::SendMessage(TitleManager::i()->gameObject(), "PracticePressed", {}, SendMessageOptions::RequireReceiver);
        });
        ASSERT_TRUE(world.StepUntil([] { return GameState::i()->GameActive && Controller::i()->Visible(); }, 15.0f));
        world.StepSeconds(1.0f);
        world.In([&] { expectApart("opened at " + opened); });
        // Each resize comes with a movement key held: the stick is in use as the window changes.
        for (const auto& [w2, h2] : shapes) {
            world.Key(KeyCode::D, true);
            world.Step(3);
            world.In([w2 = w2, h2 = h2] { Screen::SetSize(w2, h2); });
            world.Step(3);
            world.In([&, w2 = w2, h2 = h2] { expectApart(opened + " resized to " + std::to_string(w2) + "x" + std::to_string(h2)); });
            world.Key(KeyCode::D, false);
            world.Step(3);
        }
        world.In([] { Screen::SetSize(1280, 720); });
    }
}

}  // namespace
}  // namespace cs::test
