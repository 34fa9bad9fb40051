/*
 * Drives the in-game HUD without a window and checks which widgets are up, where they sit and what
 * the cameras show. Most tests share a fixture that builds a HUD world, adds the screens and
 * camera parts the HUD talks to, then starts a game by mode and raises events, calls the UI
 * manager or scores baskets. Animations and coroutines advance only when the world is stepped, so
 * a check made right after a call sees the immediate effect and one made after a step sees the
 * settled state. The singletons belong to the world, which must therefore exist before they are
 * read. A second, parameterised suite projects the on-screen controls into window pixels at
 * several sizes.
 */
#include <gtest/gtest.h>

#include "menus/LevelingScreen.h"
#include "menus/MissionsScreen.h"
#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "platform/render/TextMesh.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "modes/TutorialManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/CameraUtilities.h"
#include "presentation/GameCamera.h"
#include "presentation/Vignette.h"
#include "simulation/CourtManager.h"
#include "support/HudWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "simulation/Ball.h"
#include "simulation/FreeThrowBall.h"
#include "ui/ArcUI.h"
#include "ui/BallsLeftUI.h"
#include "ui/ChainUI.h"
#include "ui/ClockUI.h"
#include "ui/CoinUI.h"
#include "ui/HeaderUI.h"
#include "ui/PauseButton.h"
#include "ui/ScoreUI.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

// GoogleTest builds a new fixture, and so a new HudWorld, for each test. Static state such as the
// time scale and the window size outlives it and has to be put back by hand.
class HudSide : public ::testing::Test {
public:
    // Checks the world before reading the singletons, since later lines dereference them. The
    // screens, mission book and camera parts are added here, and one step runs before the test
    // body begins.
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        ui = UIManager::i();
        controller = Controller::i();
        court = CourtManager::i();
        ASSERT_TRUE(ui && controller && court && HeaderUI::i());
        GameObject::Create("Missions")->AddComponent<MissionsScreen>();
        GameObject::Create("Mission Book")->AddComponent<MissionManager>();
        GameObject::Create("Level")->AddComponent<LevelingScreen>();
        GameObject* cameraRig = GameObject::Create("Game Camera");
        // This is the resting field of view that the dunk test expects the main camera to return
        // to after the zoom.
        cameraRig->AddComponent<GameCamera>()->defaultFOV = 28.0f;
        Camera::main()->gameObject()->AddComponent<CameraUtilities>();
        // The scene's own overlay: its quad's renderer shows whether the vignette is up.
        Vignette* overlay = FindObjectOfType<Vignette>();
        ASSERT_NE(overlay, nullptr);
        vignette = overlay->GetComponent<MeshRenderer>();
        ASSERT_FALSE(vignette->enabled());
        world.Step();
    }
    // The time scale is static, so the 0.001 set by the end-of-game test would otherwise slow
    // every timed wait in the tests after it.
    void TearDown() override { Time::timeScale = 1.0f; }

    // Sets the active flag and the court's game-on flag after StartGame, so the test's choice wins
    // over whatever starting the game left there. The two flags are separate: an inactive game
    // made here still has its court on.
    Player* Play(GameType type, bool active = true) {
        Player* p = world.StartGame(type);
        GameState::i()->SetGameActive(active);
        court->SetGameOn(true);
        return p;
    }
    bool ChainShown() { return ChainUI::i()->visible; }

    HudWorld world;
    UIManager* ui = nullptr;
    Controller* controller = nullptr;
    CourtManager* court = nullptr;
    // The overlay's renderer, not the Vignette itself; its enabled flag is what the tests read as
    // the dimming being up.
    MeshRenderer* vignette = nullptr;
};

TEST_F(HudSide, ShowingTheControlsSetsEachModesPermissionsAndBringsTheHeader) {
    struct Case {
        GameType type;
        bool active;
        bool steal, block, taunt;
    };
    // The two Arcade rows differ only in the active flag, and only blocking changes with it.
    // One-on-one allows blocking but not stealing, so permissions can't be shared between the two
    // arcade modes.
    const Case cases[] = {
        {GameType::Arcade, true, true, true, false},      {GameType::Arcade, false, true, false, false},
        {GameType::Practice, true, false, true, true},    {GameType::Hotspots, true, false, false, true},
        {GameType::ArcadeOneOnOne, true, false, true, false}, {GameType::ShootoutMP, true, false, false, true},
    };
    Play(GameType::Arcade);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The mode is swapped under a running game, without a new StartGame, so ShowControls has
        // to read the mode and active flag afresh on each call.
        GameState::i()->GameType = c.type;
        GameState::i()->SetGameActive(c.active);
        ui->ShowControls();
        EXPECT_EQ(controller->canSteal, c.steal);
        EXPECT_EQ(controller->canBlock, c.block);
        EXPECT_EQ(controller->canTaunt, c.taunt);
        EXPECT_TRUE(controller->Visible());
        EXPECT_TRUE(HeaderUI::i()->Visible());
        EXPECT_TRUE(ui->visible);
        // Clears the HUD so that the next row's visibility checks can't pass on what this row left
        // up.
        ui->HideAll();
    }
}

TEST_F(HudSide, AMissionsScreenUpKeepsTheControlsAway) {
    Play(GameType::Arcade);
    MissionsScreen::i()->ShowFull();
    ui->ShowControls();
    EXPECT_FALSE(ui->visible);
    EXPECT_FALSE(controller->Visible());
    EXPECT_FALSE(HeaderUI::i()->Visible());
}

TEST_F(HudSide, HidingAllTakesTheWholeHudAwayAtOnce) {
    Play(GameType::Arcade);
    ui->ShowControls();
    world.StepSeconds(0.6f);
    // Shown by hand so that the later check has a visible coin counter for HideAll to take away.
    CoinUI::i()->Show();
    EXPECT_TRUE(PauseButton::i()->Visible());
    EXPECT_TRUE(ClockUI::i()->visible);
    ui->HideAll();
    EXPECT_FALSE(ui->visible);
    EXPECT_FALSE(PauseButton::i()->Visible());
    EXPECT_FALSE(CoinUI::i()->Visible());
    EXPECT_FALSE(HeaderUI::i()->Visible());
    EXPECT_FALSE(ClockUI::i()->visible);
    EXPECT_FALSE(controller->Visible());
}

TEST_F(HudSide, ARunOfTenJumpShotsShowsTheChainBanner) {
    Player* p = Play(GameType::Arcade);
    ui->ShowControls();
    struct Case {
        int shots, points;
        ShotType shot;
        bool chain;
    };
    // Points are no run: one 10-point basket (a Hotspots one) or five 2-pointers show nothing.
    for (const Case& c : {Case{5, 10, ShotType::Jump, false}, {1, 10, ShotType::Jump, false},
                          {10, 20, ShotType::Dunk, false}, {10, 20, ShotType::Jump, true}}) {
        SCOPED_TRACE(c.shots);
        // Drops any banner from the previous row, so a shown banner can come only from this row's
        // basket.
        ChainUI::i()->Hide(true);
        p->pointsInARow = c.points;
        p->shotsInARow = c.shots;
        // The run counters are set before the call, and the banner text below must read 10 for a
        // counter of 10, so Score has to use the counter as it stands rather than add this basket
        // to it.
        court->Score(p, nullptr, 2, c.shot);
        EXPECT_EQ(ChainShown(), c.chain);
    }
    // Relies on the last row being the one that shows the banner, since its text is read after the
    // loop.
    EXPECT_EQ(ChainUI::i()->textMesh->text(), "10 SHOTS IN A ROW!");
}

TEST_F(HudSide, ADunkDimsAndZoomsAndItsEndBringsTheControlsBackOnlyWhilePlayGoesOn) {
    Player* p = Play(GameType::Arcade);
    Player* bot = GameState::i()->Players[1].get();
    ui->ShowControls();
    world.StepSeconds(0.6f);
    DunkManager::dunkStartEvent.Raise(bot);  // offline: a bot's dunk too
    EXPECT_TRUE(vignette->enabled());
    EXPECT_FALSE(controller->Visible());
    EXPECT_FALSE(HeaderUI::i()->Visible());
    world.StepSeconds(1.0f);
    // The dunk takes the view from 28 to 40 degrees, and one second is enough for the change to
    // finish.
    EXPECT_NEAR(Camera::main()->fieldOfView, 40.0f, 1e-3f);
    DunkManager::dunkEndEvent.Raise(bot);
    EXPECT_FALSE(vignette->enabled());
    EXPECT_TRUE(controller->Visible());
    world.StepSeconds(0.7f);
    EXPECT_NEAR(Camera::main()->fieldOfView, 28.0f, 1e-3f);

    DunkManager::dunkStartEvent.Raise(p);
    // Turning the game off between the two events separates the effects of the end event: the
    // dimming must still lift, but the controls must stay hidden.
    court->SetGameOn(false);  // the buzzer went during the dunk
    DunkManager::dunkEndEvent.Raise(p);
    EXPECT_FALSE(vignette->enabled());
    EXPECT_FALSE(controller->Visible());
}

TEST_F(HudSide, OnlineOnlyTheMainPlayersDunkCountsAndOnlyTheControlsGo) {
    Player* p = Play(GameType::ShootoutMP);
    Player* peer = GameState::i()->Players[1].get();
    ui->ShowControls();
    world.StepSeconds(0.6f);
    // The other player's dunk comes first, while everything is still up, so a reaction to it would
    // show. Raised after the main player's dunk it would prove nothing, as the controls would
    // already be gone.
    DunkManager::dunkStartEvent.Raise(peer);
    EXPECT_FALSE(vignette->enabled());
    EXPECT_TRUE(controller->Visible());
    DunkManager::dunkStartEvent.Raise(p);
    EXPECT_FALSE(controller->Visible());
    EXPECT_TRUE(HeaderUI::i()->Visible());
    EXPECT_TRUE(ui->visible);
}

TEST_F(HudSide, TheEndOfGameSequenceRunsItsStepsInOrderUnderPause) {
    Play(GameType::Arcade);
    MissionManager::i()->completedMission = true;
    court->SetLeftScore(40);
    Time::timeScale = 0.001f;
    // Each step is now a third of a second of real time but only 1/3000 s of game time, which
    // shows which waits run on which clock.
    world.frameDelta = 1.0f / 3.0f;
    ui->SaveLevelProgress();  // as the game manager does when the game ends
    RoutineHandle end = ui->EndGame();
    world.Step(5);
    EXPECT_TRUE(MissionsScreen::i()->Visible());
    EXPECT_FALSE(LevelingScreen::i()->Visible());
    MissionsScreen::i()->DonePressed();
    world.Step(5);
    LevelingScreen* level = LevelingScreen::i();
    EXPECT_TRUE(level->Visible());
    world.Step(30);  // the screen fills on real time, then waits for its continue button
    // Thirty steps give the fill 10 s of real time. At this time scale that is 0.01 s of game
    // time, so a fill running on game time would hardly have moved.
    EXPECT_NEAR(level->currentSize, GameManager::LevelForScore(40), 0.04f);  // one frame of fill
    EXPECT_FALSE(end.done());
    level->ContinuePressed();
    // 2900 steps are about 967 s real, or 0.967 s of game time, just short of the one-second wait.
    // The 150 further steps bring it to about 1.017 s, just past it.
    world.Step(2900);  // 1 s of game time takes 1000 s of real time at 0.001
    EXPECT_FALSE(end.done());
    world.Step(150);
    EXPECT_TRUE(end.done());
}

TEST_F(HudSide, OnlineGamesAndCappedPlayersSkipTheLevelScreen) {
    for (GameType type : {GameType::ShootoutMP, GameType::Tutorial, GameType::Arcade}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameState::i()->GameType = type;
        // Online and tutorial games get a low level, so the mode alone must rule the screen out;
        // Arcade, which does show it elsewhere, gets level 20, so there the cap must do it.
        LevelingScreen::i()->currentLevel = type == GameType::Arcade ? 20 : 3;
        ui->SaveLevelProgress();
        EXPECT_FALSE(LevelingScreen::i()->HasFillToShow()) << "nothing earned";
        RoutineHandle end = ui->EndGame();
        world.StepSeconds(1.05f);
        EXPECT_FALSE(LevelingScreen::i()->Visible());
        EXPECT_TRUE(end.done());
    }
}

TEST_F(HudSide, TheHeaderShowsItsModesWidgetsAndSlidingOutLeavesThem) {
    struct Case {
        GameType type;
        bool score, clock;
    };
    const Case cases[] = {{GameType::Arcade, true, true},
                          {GameType::Practice, false, false},
                          {GameType::ShootoutMP, true, true},
                          {GameType::ArcadeOneOnOne, true, false}};
    Play(GameType::Arcade);
    HeaderUI* header = HeaderUI::i();
    GameObject* score = ScoreUI::i()->gameObject();
    // Reads the renderer's enabled flag, because the score has to be told apart from the header
    // that carries it.
    auto shown = [](GameObject* go) { return go->GetComponentInChildren<Renderer>(true)->enabled(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameState::i()->GameType = c.type;
        header->Hide(true);
        // Put up on purpose: showing the header must take the balls-left counter down in each of
        // these modes.
        BallsLeftUI::i()->Show();
        header->Show(false);
        EXPECT_EQ(shown(score), c.score);
        EXPECT_EQ(ClockUI::i()->visible, c.clock);
        EXPECT_FALSE(BallsLeftUI::i()->Visible());
        EXPECT_TRUE(PauseButton::i()->Visible());
        world.StepSeconds(0.6f);
        EXPECT_NEAR(header->transform()->localPosition().y, header->startLocalPos.y, 1e-4f);

        header->Hide(false);  // slides out, the widgets stay under it
        world.StepSeconds(0.6f);
        EXPECT_FALSE(header->Visible());
        EXPECT_NEAR(header->transform()->localPosition().y, header->startLocalPos.y + 0.75f, 1e-4f);
        EXPECT_EQ(shown(score), c.score);
        EXPECT_EQ(ClockUI::i()->visible, c.clock);
        // With true the header is at its resting place at once, with no step in between; with
        // false it slides and needs time.
        header->Show(true);
        EXPECT_NEAR(header->transform()->localPosition().y, header->startLocalPos.y, 1e-4f);
    }
}

TEST_F(HudSide, AnUnfinishedTutorialKeepsThePauseButtonAwayFromTheHeader) {
    Play(GameType::Tutorial);
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        tutorial->finishedTutorial = finished;
        // Takes the pause button down first, so its state afterwards comes from this Show alone.
        UIManager::i()->HideAll();
        HeaderUI::i()->Show(false);
        EXPECT_EQ(PauseButton::i()->Visible(), finished);
    }
}

TEST_F(HudSide, TheHeaderKeepsItsAnchoredPlaceAcrossWindowResizes) {
    Play(GameType::Arcade);
    Camera* uiCamera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    GameObject* score = ScoreUI::i()->gameObject();
    GameObject* pause = PauseButton::i()->gameObject();
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{800, 600}, Size{1920, 1080}}) {
        SCOPED_TRACE(size.w);
        Screen::SetSize(size.w, size.h);
        world.Step();
        ui->HideAll();
        ui->ShowControls();  // the header slides in from above its resting place
        world.StepSeconds(0.6f);
        const Vector3 s = uiCamera->WorldToScreenPoint(score->transform()->position());
        // The place is a share of the window, not a fixed distance: x is about 230 at 1280 wide
        // and 144 at 800.
        EXPECT_NEAR(s.x, 0.18f * size.w, 1.0f);  // where flying texts aim
        EXPECT_NEAR(s.y, 0.9f * size.h, 1.0f);
        const Vector3 p = uiCamera->WorldToScreenPoint(pause->transform()->position());
        EXPECT_NEAR(p.x, 0.95f * size.w, 1.0f);
    }
    // The window size is static too, so later tests would otherwise start with the last size of
    // the loop.
    Screen::SetSize(1280, 720);
}

TEST_F(HudSide, TheArcPlotsAFlightThroughItsApexAndThrowsAlongIt) {
    Play(GameType::Practice);
    GameObject* go = GameObject::Create("Arc");
    GameObject* start = GameObject::Create("Start");
    GameObject* apex = GameObject::Create("Apex");
    start->transform()->SetPosition({0, 5, 0});
    apex->transform()->SetPosition({10, 15, 0});
    go->AddComponent<LineRenderer>();
    auto* arc = go->AddComponent<ArcUI>();
    arc->startTransform = start->transform();
    arc->apogeeTransform = apex->transform();
    world.Step(2);
    const float g = std::abs(Physics::gravity().y);
    EXPECT_FLOAT_EQ(arc->gravity, g);
    LineRenderer* line = go->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 15);
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 5, 0));
    Vector3 v;
    ASSERT_TRUE(arc->LaunchVelocity({0, 5, 0}, {10, 15, 0}, v));
    // Falling 10 units from rest takes sqrt(2 * 10 / g), and the climb takes as long. With g at
    // 9.81 that is about 1.43 s, so the throw needs about 7.0 across and 14.0 up.
    const float t = std::sqrt(2.0f * 10.0f / g);  // time to the apex
    EXPECT_NEAR(v.x * t, 10.0f, 1e-3f);
    EXPECT_NEAR(v.y, g * t, 1e-3f);
    EXPECT_FALSE(arc->LaunchVelocity({0, 5, 0}, {10, 5, 0}, v));  // no rise: no flight, no division by zero
    // The apex is now 3 below the start, where the same square root would be of a negative number;
    // the plotted points must still be finite.
    apex->transform()->SetPosition({10, 2, 0});
    world.Step();
    for (int k = 0; k < line->positionCount(); ++k) EXPECT_TRUE(std::isfinite(line->GetPosition(k).y));

    apex->transform()->SetPosition({10, 15, 0});
    arc->Show();
    arc->Shoot();
    world.Step(3);
    Ball* thrown = nullptr;
    for (FreeThrowBall* marked : FindObjectsOfType<FreeThrowBall>()) thrown = marked->GetComponent<Ball>();
    ASSERT_NE(thrown, nullptr);
    // Half the computed speed is a loose bound: it shows the ball was thrown along the arc without
    // demanding the exact velocity after three steps.
    EXPECT_GT(thrown->rigidbody()->velocity().x, 0.5f * v.x);
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {

// The on-screen controls stay inside the window at other shapes than the 16:9 they were laid out for.
class ControlsOnScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ControlsOnScreen, EveryControlLiesInsideTheWindow) {
    const auto [width, height] = GetParam();
    HudWorld world;
    world.StartGame(GameType::Arcade);
    Screen::SetSize(width, height);
    UIManager::i()->ShowControls();
    world.StepSeconds(0.5f);
    ASSERT_NE(Controller::i(), nullptr);
    GameObject* rig = Controller::i()->transform()->parent()->gameObject();
    Camera* camera = rig->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    std::vector<MeshRenderer*> parts;
    rig->GetComponentsInChildren(parts);
    // Guards the loop below, which would pass without checking anything if no parts were found.
    ASSERT_GE(parts.size(), 4u);
    for (MeshRenderer* part : parts) {
        const Bounds b = part->bounds();
        const Vector3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
        // Both projected corners go through min and max, so the check doesn't depend on which of
        // them lands further left or lower on the screen.
        EXPECT_GE(std::min(lo.x, hi.x), 0.0f) << part->gameObject()->name();
        EXPECT_LE(std::max(lo.x, hi.x), static_cast<float>(width)) << part->gameObject()->name();
        EXPECT_GE(std::min(lo.y, hi.y), 0.0f) << part->gameObject()->name();
        EXPECT_LE(std::max(lo.y, hi.y), static_cast<float>(height)) << part->gameObject()->name();
    }
}

// 800x600 is the 4:3 shape, where the width is tightest for the height; the other two are both
// 16:9 and differ only in scale.
INSTANTIATE_TEST_SUITE_P(Windows, ControlsOnScreen,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1280, 720), std::make_pair(1920, 1080)));

}  // namespace
}  // namespace cs::test
