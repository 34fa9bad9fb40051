// The game manager's road on the real court: launch, the start of each kind of game, reactions,
// the end of a game, and pause, retry, replay and quit from the moments a player can reach.
#include <gtest/gtest.h>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "foundation/Utilityx.h"
#include "platform/input/Input.h"
#include "menus/LevelingScreen.h"
#include "menus/TitleManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TeamMatchManager.h"
#include "modes/VSScreen.h"
#include "platform/core/Screen.h"
#include "presentation/CameraSway.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/core/Time.h"
#include "platform/services/ScriptedAlerts.h"
#include "players/Bot.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/TextMesh.h"
#include "ui/CoinUI.h"
#include "ui/CountdownUI.h"
#include "ui/FloatingPlayerName.h"
#include "ui/StartGameUI.h"
#include "support/GameWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"

namespace cs::test {
namespace {

int Count(const RecordingAnalytics* a, const char* name) { return a->Count(RecordingAnalytics::Kind::Event, name); }

const AnalyticsParameters* Last(const RecordingAnalytics* a, const char* name) {
    for (auto it = a->calls.rbegin(); it != a->calls.rend(); ++it)
        if (it->kind == RecordingAnalytics::Kind::Event && it->name == name) return &it->parameters;
    return nullptr;
}

/// A series with that many matches already won, saved before the game starts.
void SaveSeries(int played) {
    std::vector<int> record(5, 0);
    for (int i = 0; i < played; ++i) record[static_cast<size_t>(i)] = 1;
    CloudPrefs::SetIntArray("TeamMatchOpponents", {1001, 1002, 1003, 1004, 1100});
    CloudPrefs::SetIntArray("TeamMatchRecord", record);
}

std::vector<Player*> Players() {
    std::vector<Player*> out;
    for (const Ref<Player>& r : GameState::i()->Players) out.push_back(r.get());
    return out;
}

TEST(GameLaunch, GameStartReportsTheTypeAndSeriesMatchAndPicksTheArcadeDifficulty) {
    struct Case {
        GameType type;
        int played;
        GameDifficulty difficulty;
        const char* typeValue;
        const char* matchValue;
    } cases[] = {
        {GameType::Arcade, 0, GameDifficulty::Easy, "GameTypeArcade", "TeamMatchNum1"},
        {GameType::Arcade, 2, GameDifficulty::Medium, "GameTypeArcade", "TeamMatchNum3"},
        {GameType::Arcade, 4, GameDifficulty::Hard, "GameTypeArcade", "TeamMatchNum5"},
        // Not a series game: the difficulty stays as the content set it.
        {GameType::Practice, 4, GameDifficulty::Medium, "GameTypePractice", "TeamMatchNum-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeValue + std::string(" ") + c.matchValue);
        GameWorld w(c.type, 1, [&] { SaveSeries(c.played); });
        w.Step(3);
        ASSERT_EQ(Count(w.analytics, "Game Start"), 1);
        const AnalyticsParameters& p = *Last(w.analytics, "Game Start");
        EXPECT_EQ(p.at("GameType"), c.typeValue);
        EXPECT_EQ(p.at("TeamMatchNum"), c.matchValue);
        EXPECT_EQ(w.gm()->difficulty, c.difficulty);
        EXPECT_FALSE(MultiplayerGameManager::IsMultiplayerGame());
        EXPECT_EQ(w.state()->GameType, c.type);
    }
}

TEST(GameLaunch, ASavedGameTypeOutsideTheTableLaunchesArcade) {
    GameWorld w(GameType::Practice);
    w.In([] { CloudPrefs::SetInt("GameType", 42); });
    w.Step(3);
    EXPECT_EQ(w.state()->GameType, GameType::Arcade);
    EXPECT_TRUE(w.log().Contains("Saved GameType 42 is not a game type"));
}

TEST(GameStart, AnArcadeGameOpensWithTheVersusSequenceAndAJumpBall) {
    GameWorld w(GameType::Arcade);
    w.Step(3);
    EXPECT_EQ(w.state()->CurrentState, GameState::State::Playing);
    EXPECT_FALSE(w.state()->GameActive);
    ASSERT_EQ(Players().size(), 4u);
    w.In([] {
        AudioSource* music = GameObject::Find("Audio/Music")->GetComponent<AudioSource>();
        EXPECT_TRUE(music->isPlaying()) << "the launch starts the music";
    });
    // The start banner's 3.2 s, then the versus screen.
    ASSERT_NE(StartGameUI::i(), nullptr);
    EXPECT_TRUE(StartGameUI::i()->Visible());
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 4.0f));
    EXPECT_FALSE(StartGameUI::i()->Visible());
    ASSERT_TRUE(w.RunUntil([] { return !VSScreen::Exists(); }, 7.0f)) << "the screen destroys itself";
    EXPECT_FALSE(w.state()->GameActive) << "the jump ball comes first";
    // The main player's name floats over the jump ball for 1.6 s.
    FloatingPlayerName* name = FloatingPlayerName::i();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return name->Visible(); }, 2.0f));
    EXPECT_EQ(name->followingPlayer.get(), w.state()->MainPlayer().get());
    EXPECT_FALSE(CountdownUI::countingDown) << "no countdown in a team match";
    ASSERT_TRUE(w.RunUntilActive(3.0f));
    CourtManager* court = w.court();
    EXPECT_TRUE(court->GameOn());
    EXPECT_TRUE(court->GameClockActive());
    ASSERT_NE(court->ActiveTeam(), -1);
    Ball* ball = BallManager::i()->MainBall();
    ASSERT_TRUE(ball && ball->gameObject()->activeInHierarchy());
    for (Player* p : Players()) EXPECT_FALSE(p->GetPlayerAgent()->Locked()) << p->gameObject()->name();
    w.Run(1.0f);
    EXPECT_FALSE(name->Visible());
    ASSERT_NE(ball->Owner(), nullptr) << "the jump ball reached a receiver";
    EXPECT_EQ(ball->Owner()->TeamNum(), court->ActiveTeam());
}

// The versus screen's closing view shows all four players whole, on a 5:4 window as on wider ones.
TEST(GameStart, TheVersusScreenShowsEveryPlayerWholeOnA54Window) {
    GameWorld w(GameType::Arcade);
    w.In([] { Screen::SetSize(1280, 1024); });
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
    w.Run(2.8f);  // the pan to the closer view has ended
    ASSERT_TRUE(VSScreen::Exists());
    w.In([] {
        const Camera* cam = Camera::main();
        for (Player* p : Players()) {
            const Vector3 at = p->transform()->position();
            for (const Vector3 corner : {at + Vector3{-1.3f, 0.0f, 0.0f}, at + Vector3{1.3f, 6.0f, 0.0f}}) {
                const Vector3 v = cam->WorldToViewportPoint(corner);
                EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                    << p->gameObject()->name() << " at " << v.x << ", " << v.y;
            }
        }
        Screen::SetSize(1280, 720);
    });
}

/// The parts of each player's figure (his body, not the blob shadow at his feet) the main camera sees
/// outside its picture, or nothing.
std::string FiguresCut() {
    const Camera* cam = Camera::main();
    std::string out;
    for (Player* p : Players())
        for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>()) {
            if (!r->isActiveAndEnabled() || r->gameObject()->name() == "Shadow") continue;
            const Bounds b = r->bounds();
            for (int k = 0; k < 8; ++k) {
                const Vector3 lo = b.min(), hi = b.max();
                const Vector3 v = cam->WorldToViewportPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
                if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) {
                    out += " " + p->gameObject()->name() + "/" + r->gameObject()->name() + " at " + std::to_string(v.x) +
                           ", " + std::to_string(v.y);
                    break;
                }
            }
        }
    return out;
}

/// The points along the top edge of the main camera's picture, turned by the sway's largest pitch and
/// turn, that miss every side panel of the versus screen (and so show its black backdrop).
std::string TopEdgeOffThePanels() {
    Camera* cam = Camera::main();
    const CameraSway* sway = cam->gameObject()->GetComponent<CameraSway>();
    if (!sway) return "no sway on the main camera";
    std::vector<Bounds> panels;
    for (const auto* side : {&VSScreen::i()->leftBackgrounds, &VSScreen::i()->rightBackgrounds})
        for (const Ref<Transform>& t : *side)
            if (Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr) panels.push_back(r->bounds());
    const float halfHeight = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * cam->aspect();
    const Vector3 eye = cam->transform()->position();
    std::string out;
    for (float pitch : {-sway->maxAngleOffset, sway->maxAngleOffset})
        for (float turn : {-sway->maxAngleOffset, sway->maxAngleOffset}) {
            const Quaternion q = cam->transform()->rotation() * Quaternion::AngleAxis(turn, Vector3::up()) *
                                 Quaternion::AngleAxis(pitch, Vector3::right());
            for (float u : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
                const Vector3 ray = q * Vector3(u * halfWidth, halfHeight, 1.0f);
                bool covered = false;
                for (const Bounds& b : panels) {
                    const Vector3 hit = eye + ray * ((b.center.z - eye.z) / ray.z);
                    covered |= hit.x >= b.min().x && hit.x <= b.max().x && hit.y <= b.max().y;
                }
                if (!covered) {
                    const Vector3 hit = eye + ray * ((panels.back().center.z - eye.z) / ray.z);
                    out += " (" + std::to_string(u) + ", pitch " + std::to_string(pitch) + " at " + std::to_string(hit.x) + ", " + std::to_string(hit.y) + ")";
                }
            }
        }
    return out;
}

// Every figure of the versus screen's closing view and of its end pose is whole in the picture, on a
// 5:4 window as on a 16:9 one; the end pose's swaying view stays on its panels, never on the black
// backdrop above them.
TEST(GameStart, TheVersusViewAndItsEndPoseShowEveryFigureWholeAt54And169) {
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameWorld w(GameType::Arcade);
        w.In([width = width, height = height] { Screen::SetSize(width, height); });  // clang 14 captures no binding
        ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
        w.Run(2.8f);  // the pan to the closer view has ended
        ASSERT_TRUE(VSScreen::Exists());
        EXPECT_EQ(w.In(FiguresCut), "") << "the versus view";
        w.In([] { VSScreen::i()->ShowEndGame(); });
        w.Run(0.5f);
        EXPECT_EQ(w.In(FiguresCut), "") << "the end pose";
        EXPECT_EQ(w.In(TopEdgeOffThePanels), "") << "the end pose's sway";
        w.In([] { Screen::SetSize(1280, 720); });
    }
}

/// The figures that do not face the main camera: the body turned away, or an eye that is not drawn
/// or not on the camera's side of the head. Nothing when every one faces it.
std::string FiguresTurnedAway() {
    const Vector3 eye = Camera::main()->transform()->position();
    std::string out;
    for (Player* p : Players()) {
        const std::string name = p->gameObject()->name();
        Vector3 toCamera = eye - p->transform()->position();
        toCamera.y = 0.0f;
        if (Vector3::Dot(p->transform()->forward(), toCamera.normalized()) < 0.9f) out += " " + name + " turned away";
        Transform* head = Utilityx::FindTransform(p->transform(), "Head Mesh");
        for (const char* part : {"LeftEye Mesh", "RightEye Mesh"}) {
            Transform* t = Utilityx::FindTransform(p->transform(), part);
            Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
            if (!head || !r || !r->isActiveAndEnabled()) {
                out += " " + name + " has no " + part;
                continue;
            }
            const Vector3 centre = head->position();
            if (Vector3::Dot(r->bounds().center - centre, eye - centre) <= 0.0f) out += " " + name + "'s " + part + " behind";
        }
    }
    return out;
}

// The versus screen's figures and those of its end pose stand facing the camera, their eyes toward it.
TEST(GameStart, TheVersusViewAndItsEndPoseShowEveryFigureFacingTheCamera) {
    GameWorld w(GameType::Arcade);
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
    w.Run(2.8f);  // the pan to the closer view has ended
    ASSERT_TRUE(VSScreen::Exists());
    EXPECT_EQ(w.In(FiguresTurnedAway), "") << "the versus view";
    w.In([] { VSScreen::i()->ShowEndGame(); });
    w.Run(0.5f);
    EXPECT_EQ(w.In(FiguresTurnedAway), "") << "the end pose";
}

TEST(GameStart, OneOnOneAndPracticeBeginWithoutVersusOrCountdown) {
    for (GameType type : {GameType::ArcadeOneOnOne, GameType::Practice}) {
        SCOPED_TRACE(GameTypeName(type));
        GameWorld w(type);
        ASSERT_TRUE(w.RunUntilActive(4.0f));
        EXPECT_FALSE(VSScreen::Exists());
        EXPECT_TRUE(Controller::i()->Visible());
        if (type == GameType::ArcadeOneOnOne) {
            ASSERT_EQ(Players().size(), 2u);
            EXPECT_GT((Players()[0]->transform()->position() - Players()[1]->transform()->position()).magnitude(), 5.0f)
                << "the pair starts apart";
            int loose = 0;
            for (const Ref<Ball>& b : BallManager::i()->Balls()) loose += b && b->gameObject()->activeInHierarchy();
            EXPECT_EQ(loose, 1) << "one ball on the court";
        }
    }
}

// Play begins once the "Get Ready" / "Go!" countdown has run.
TEST(GameStart, AHotspotsGameBeginsAfterTheCountdown) {
    GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    ASSERT_TRUE(w.RunUntil([] { return static_cast<bool>(CountdownUI::countingDown); }, 6.0f));
    EXPECT_FALSE(w.state()->GameActive);
    EXPECT_EQ(CountdownUI::i()->text->text(), "Get Ready");
    ASSERT_TRUE(w.RunUntilActive(3.0f));
    EXPECT_FALSE(CountdownUI::countingDown);
}

TEST(GameStart, PracticeFillsItsRacksAfterTheStart) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    w.Run(2.0f);
    int racked = 0;
    for (const Ref<BallRack>& r : BallRacks::i()->practiceRacks) racked += r ? r->VisibleBalls() : 0;
    EXPECT_GT(racked, 0);
}

TEST(GameStart, APlayerGoneDuringTheVersusSequenceIsSkipped) {
    GameWorld w(GameType::Arcade);
    ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
    w.In([] { Destroy(Players()[3]->gameObject()); });  // an opponent and jumper
    ASSERT_TRUE(w.RunUntilActive(10.0f));
    EXPECT_EQ(Players()[3], nullptr);
    EXPECT_TRUE(w.court()->GameOn());
}

TEST(GameReactions, TheBackKeyPausesOnlyAnActiveOfflineGame) {
    GameWorld w(GameType::Practice);
    w.Key(KeyCode::Escape, true);
    w.Step();
    w.Key(KeyCode::Escape, false);
    w.Step();
    EXPECT_FALSE(w.gm()->Paused()) << "not while the game starts";
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    w.Key(KeyCode::Escape, true);
    w.Step(2);
    EXPECT_TRUE(w.gm()->Paused());
    w.Key(KeyCode::Escape, false);
    w.Step();
    w.Key(KeyCode::Escape, true);
    w.Step(2);
    EXPECT_TRUE(w.gm()->Paused()) << "the back key is not read while paused";
}

TEST(GameReactions, CoinsPickedUpOutsidePracticeWaitForTheEndOfTheGame) {
    GameWorld w(GameType::Arcade);
    w.In([&] { w.gm()->GiveCoins(5); });
    EXPECT_EQ(w.state()->CoinsEarned, 5);
    w.In([&] {
        w.state()->GameType = GameType::Practice;
        w.gm()->GiveCoins(5);
    });
    EXPECT_EQ(w.state()->CoinsEarned, 5) << "practice pays at once";
}

TEST(GameReactions, APracticeBasketTakesItsBallAwayAfterAMoment) {
    GameWorld w(GameType::Practice, 3);  // a seed whose first shot the robot means to make
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    Ref<Ball> scored;
    Subscription s(CourtManager::scoreEvent, [&](Player*, Ball* b, int, ShotType) { scored = b; });
    w.playing = true;
    ASSERT_TRUE(w.RunUntil([&] { return static_cast<bool>(scored); }, 20.0f));
    w.playing = false;
    w.Run(1.5f);
    EXPECT_TRUE(scored->gameObject()->activeInHierarchy());
    w.Run(1.0f);
    EXPECT_FALSE(scored->gameObject()->activeInHierarchy()) << "back in the pool 1.9 s after the basket";
}

/// A click on a button standing on the court, through the main camera.
bool ClickOnCourt(GameWorld& w, const char* path) { return ClickThrough(w, path, "MainCamera"); }

// The practice court's two signs add a teammate and an opponent, and take them away again.
TEST(GameReactions, PracticeBotButtonsToggleATeammateAndAnOpponent) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    w.Run(1.0f);  // the buttons take presses after their first moment
    Player* main = w.state()->MainPlayer().get();
    const char* teammate = "Add Teammate";
    const char* opponent = "Add Opponent";
    ASSERT_TRUE(ClickOnCourt(w, teammate));
    Ref<Player> mate = main->Teammate();
    ASSERT_TRUE(mate);
    EXPECT_NE(mate->gameObject()->name().find(" (Teammate)"), std::string::npos);
    EXPECT_EQ(mate->Teammate(), main);
    ASSERT_TRUE(ClickOnCourt(w, opponent));
    EXPECT_EQ(PlayerManager::i()->PlayersForTeamNum(1).size(), 1u);
    ASSERT_TRUE(ClickOnCourt(w, teammate));
    ASSERT_TRUE(ClickOnCourt(w, opponent));
    w.Step();
    EXPECT_FALSE(mate) << "the second press removes the teammate";
    EXPECT_EQ(main->Teammate(), nullptr);
    EXPECT_TRUE(PlayerManager::i()->PlayersForTeamNum(1).empty());
}

// Removed practice bots stay in the player list as missing entries: the end of the game, the pause
// and the next game walk past them.
TEST(GameEnd, MissingPlayersInTheListAreSkippedFromTheEndToTheNextGame) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    for (const char* button : {"AddPracticeBot", "AddPracticeBotEnemy", "AddPracticeBot", "AddPracticeBotEnemy"})
        w.Press(button);
    w.Step();
    ASSERT_EQ(Players().size(), 3u);
    EXPECT_EQ(Players()[1], nullptr);
    EXPECT_EQ(Players()[2], nullptr);
    w.Press("Pause");
    w.Step(2);
    ASSERT_TRUE(w.gm()->Paused());
    w.Press("Pause");
    w.Step(2);
    w.In([&] { w.gm()->EndGame(EndGameType::OutOfBalls, nullptr); });
    w.playing = true;  // the robot closes the level screen
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 15.0f)) << "the end sequence runs through";
    w.playing = false;
    EXPECT_FALSE(w.court()->GameOn());
    w.Press("RetryButtonPressed");
    ASSERT_TRUE(w.RunUntil([&] { return w.state()->GameActive && w.court()->GameOn(); }, 10.0f));
    for (Player* p : Players()) EXPECT_NE(p, nullptr) << "the new game's list is whole";
}

TEST(GameEnd, CoinsFollowTheDifficultyAndResultOrTheScore) {
    GameWorld w(GameType::Practice);
    struct Case {
        GameType type;
        GameDifficulty difficulty;
        int ours, theirs, pickedUp, coins;
    } cases[] = {
        {GameType::Arcade, GameDifficulty::Hard, 10, 20, 0, 300},
        {GameType::Arcade, GameDifficulty::Hard, 20, 10, 0, 600},
        {GameType::Arcade, GameDifficulty::Easy, 10, 10, 7, 107},  // a tie is not a win
        {GameType::Hotspots, GameDifficulty::Medium, 255, 0, 0, 254},
        {GameType::Practice, GameDifficulty::Medium, 3, 0, 4, 6},
    };
    for (const Case& c : cases) {
        w.In([&] {
            w.state()->GameType = c.type;
            w.state()->CoinsEarned = c.pickedUp;
            w.gm()->difficulty = c.difficulty;
            w.court()->SetLeftScore(c.ours);
            w.court()->SetRightScore(c.theirs);
            EXPECT_EQ(w.gm()->CoinsForScore(c.ours), c.coins) << GameTypeName(c.type) << " " << c.ours;
        });
    }
}

// What one game adds to the level bar, over the levels 1 to 20: the pace rises with the level,
// from about a fifth of a level per game at level 1 to three fifths at level 20.
TEST(GameEnd, TheLevelProgressOfAGameRisesEvenlyOverTheLevels) {
    GameWorld w(GameType::Practice);
    struct Case {
        int level;
        float practice, hotspots255;
    } cases[] = {
        {1, 0.22f, 0.350625f}, {5, 0.30f, 0.478125f}, {10, 0.40f, 0.6375f}, {15, 0.50f, 0.796875f}, {20, 0.60f, 0.95625f},
    };
    for (const Case& c : cases) {
        w.In([&] {
            LevelingScreen::i()->currentLevel = c.level;
            w.state()->GameType = GameType::Practice;
            EXPECT_NEAR(GameManager::LevelForScore(0), c.practice, 1e-4f) << "level " << c.level;
            w.state()->GameType = GameType::Hotspots;
            EXPECT_NEAR(GameManager::LevelForScore(255), c.hotspots255, 1e-4f) << "level " << c.level;
        });
    }
}

// A short arcade game played by the robot finger to its end.
class ArcadeEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.ok());
        w.gm()->arcadeGameLength = 20.0f;
        // The counters as the game ends: a jump shot held over the buzzer may still count after it.
        ends_ = Subscription(GameManager::endGameEvent, [this](EndGameType t) {
            ends.push_back(t);
            if (Player* main = w.state()->MainPlayer().get()) {
                attemptedAtEnd = main->ShotsAttempted();
                madeAtEnd = main->ShotsMade();
            }
        });
        w.playing = true;
    }
    GameWorld w{GameType::Arcade, 5};  // a seed whose main player shoots before the buzzer
    std::vector<EndGameType> ends;
    int attemptedAtEnd = -1, madeAtEnd = -1;
    Subscription ends_;
};

TEST_F(ArcadeEnd, TheBuzzerEndsTheGameSavesStatisticsReportsAndShowsTheEndScreen) {
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 60.0f));
    EXPECT_TRUE(w.log().Contains("Game Over GameClockExpired"));
    EXPECT_EQ(ends, (std::vector<EndGameType>{EndGameType::GameClockExpired}));
    EXPECT_EQ(w.state()->CurrentState, GameState::State::EndGame);
    EXPECT_FALSE(w.court()->GameOn());
    EXPECT_FALSE(Controller::i()->AcceptsInput());
    EXPECT_GT(attemptedAtEnd, 0);
    w.In([&] {
        EXPECT_EQ(CloudPrefs::GetIntX("2pt Shots Attempted", -1), attemptedAtEnd);
        EXPECT_EQ(CloudPrefs::GetIntX("2pt Shots Made", -1), madeAtEnd);
        EXPECT_EQ(TeamMatchManager::i()->GetMatchesPlayed(), 1);
        EXPECT_FALSE(Services::Get().notifications().Scheduled().empty()) << "GIVE_REWARD";
    });
    const bool won = w.court()->OurScore() > w.court()->OpponentScore();
    const AnalyticsParameters* end = Last(w.analytics, "Game End");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->at("GameType"), "GameTypeArcade");
    EXPECT_EQ(end->at("TeamMatchNum"), "TeamMatchNum2") << "counted after the match was logged";
    EXPECT_EQ(end->at("TeamMatchWon"), won ? "True" : "False");
    EndGameScreen* screen = EndGameScreen::Current();
    EXPECT_EQ(screen->leftScore, w.court()->LeftScore());
    ASSERT_NE(CoinUI::i(), nullptr);
    EXPECT_TRUE(CoinUI::i()->Visible()) << "the coin counter shows the coins paid";
    EXPECT_EQ(screen->endGame, EndGameType::GameClockExpired);
}

TEST_F(ArcadeEnd, ARequestWhileTheCourtIsOffOrTheSequenceRunsIsIgnored) {
    w.In([&] { w.gm()->EndGame(EndGameType::OutOfBalls, nullptr); });
    w.Step(3);
    EXPECT_FALSE(w.gm()->endingGame) << "the court game is not on yet";
    ASSERT_TRUE(w.RunUntil([&] { return w.gm()->endingGame; }, 60.0f));
    w.In([&] { w.gm()->EndGame(EndGameType::OutOfBalls, nullptr); });
    // A tie at the buzzer plays on until the next basket: the game is over only once a team leads.
    ASSERT_TRUE(w.RunUntil([&] { return w.state()->CurrentState == GameState::State::EndGame; }, 60.0f));
    w.In([&] { w.gm()->EndGame(EndGameType::OutOfBalls, nullptr); });
    ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 20.0f));
    EXPECT_EQ(ends, (std::vector<EndGameType>{EndGameType::GameClockExpired}));
}

TEST(GamePause, PausingTwiceResumesAtTheTimeScaleItHadAndAnnouncesBoth) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    std::vector<bool> announced;
    Subscription s(GameManager::pauseEvent, [&](bool on) { announced.push_back(on); });
    w.Press("Pause");
    w.Step(2);
    EXPECT_TRUE(w.gm()->Paused());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_FALSE(Controller::i()->Visible()) << "the in-game controls hide";
    w.Press("ResumeButtonPressed");
    w.Step(2);
    EXPECT_FALSE(w.gm()->Paused());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Controller::i()->Visible());
}

TEST(GamePause, SuspendingTheApplicationPausesOnlyAnOfflineGameOutsideTheTutorial) {
    struct Case {
        GameType type;
        bool pauses;
    } cases[] = {{GameType::Practice, true}, {GameType::Tutorial, false}, {GameType::ShootoutMP, false}};
    for (const Case& c : cases) {
        GameWorld w(GameType::Practice);
        ASSERT_TRUE(w.RunUntilActive(4.0f));
        w.state()->GameType = c.type;
        w.In([&] { w.engine().SendApplicationPause(true); });
        w.Step(2);
        EXPECT_EQ(w.gm()->Paused(), c.pauses) << GameTypeName(c.type);
    }
}

TEST(GamePause, OnlineAPauseAsksToLeaveAndOnlyLeaveQuits) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    w.state()->GameType = GameType::ShootoutMP;
    // The practice clock stands at zero; an online game's runs, or it would end the game at once.
    w.In([&] { w.court()->ResetGameClock(); });
    std::vector<EndGameType> ends;
    Subscription s(GameManager::endGameEvent, [&](EndGameType t) { ends.push_back(t); });
    w.Press("Pause");
    ASSERT_EQ(w.alerts->shown.size(), 1u);
    EXPECT_EQ(w.alerts->shown[0].title, "Leave Match");
    EXPECT_EQ(w.alerts->shown[0].message, "Are you sure you want to leave this match?");
    EXPECT_EQ(w.alerts->shown[0].buttons, (std::vector<std::string>{"Leave", "Cancel"}));
    EXPECT_FALSE(w.gm()->Paused());
    w.alerts->Press("Cancel");
    w.Step(2);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(w.court()->GameOn());
    w.Press("Pause");
    w.alerts->Press("Leave");
    w.Step(2);
    EXPECT_EQ(ends, (std::vector<EndGameType>{EndGameType::Quit}));
    EXPECT_FALSE(w.court()->GameOn());
}

// A game started from the title plays in the title scene itself: quitting it goes back to that
// scene's title object and menu, not through a fresh load of "Hangar" and its intro pan.
TEST(GameQuit, QuittingAGameStartedFromTheTitleReturnsToThatSceneTitle) {
    PrefsSandbox sandbox;
    TestWorld w(ContentDir(), 11);
    ASSERT_TRUE(OpenTitleSceneForHotspots(w, 2.5f));
    Ref<GameObject> marker = w.In([] { return GameObject::Create("Left in the title scene"); });
    w.In([] { TitleManager::i()->SendMessage("PlayHotspotsPressed"); });
    ASSERT_TRUE(w.StepUntil([] { return GameState::i()->GameActive; }, 20.0f));
    Ref<GameManager> gm = GameManager::Current();
    ASSERT_TRUE(gm);
    EXPECT_NE(gm->titleManager.get(), nullptr);
    int launches = 0;
    Subscription launched(TitleManager::titleLaunchedEvent, [&] { ++launches; });
    w.In([&] { gm->SendMessage("QuitButtonPressed"); });
    ASSERT_TRUE(w.StepUntil([&] { return launches > 0; }, 5.0f)) << "the title launches";
    w.StepSeconds(1.0f);
    ASSERT_TRUE(marker) << "the scene was not loaded again";
    EXPECT_TRUE(TitleManager::i()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gm->gameObject()->activeSelf());
}

}  // namespace
}  // namespace cs::test
