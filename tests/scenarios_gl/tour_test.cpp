// A new player's tour of the game in a real window (under Xvfb): each test starts at the title and
// goes through one road of the game by clicks, keys and the robot finger, taking a picture on the
// way. Frames are drawn only just before a picture; the pictures go to the gallery (GalleryDir).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/EndGameScreen.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "menus/ScratchReward.h"
#include "menus/TeamsScreen.h"
#include "menus/FloatingTeam.h"
#include "modes/HotspotsGameManager.h"
#include "modes/Tutorial.h"
#include "players/CharacterManager.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/TeamMatchEndScene.h"
#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchMap.h"
#include "modes/TeamMatchScreen.h"
#include "modes/VSScreen.h"
#include "online/MultiplayerManager.h"
#include "online/NetworkTime.h"
#include "platform/content/SceneManager.h"
#include "platform/render/Shader.h"
#include "platform/services/EnetRooms.h"
#include "platform/services/Services.h"
#include "players/Player.h"
#include "platform/render/TextMesh.h"
#include "simulation/CourtManager.h"
#include "simulation/DunkRunway.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "support/GlWindow.h"
#include "support/Pointer.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/FloatingDunkBar.h"
#include "ui/FlyingText.h"
#include "ui/FlyingTextManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Swiper.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

extern char** environ;

namespace cs::test {
namespace {

/// Another copy of the game, headless, started by the test and ended by it if it outlives it.
class PeerProcess {
public:
    /// Starts courtside with args; stdout goes to a file read by Output().
    explicit PeerProcess(const std::vector<std::string>& args) {
        out_ = (std::filesystem::temp_directory_path() / ("tour-peer-" + std::to_string(::getpid()) + ".out")).string();
        std::string command = "exec '" + AppPath() + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " >'" + out_ + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    }
    ~PeerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::remove(out_.c_str());
    }
    bool started() const { return pid_ > 0; }
    /// Waits up to the wall-clock seconds for the copy to exit; its exit code, or -1.
    int Wait(double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 20) && !exited_; ++k) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return exited_ ? code_ : -1;
    }
    std::string Output() const {
        std::ifstream in(out_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The last lines of its output (why it stopped).
    std::string Tail(size_t lines = 40) const {
        const std::string all = Output();
        size_t at = all.size();
        for (size_t n = 0; n <= lines && at > 0; ++n) at = all.rfind('\n', at - 1);
        return at == std::string::npos || at == 0 ? all : all.substr(at + 1);
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
    std::string out_;
};

class Tour : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        if (!OpenGlWindow(world, 1280, 720, error)) {
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
        world.In([] { RenderModule::Get().watched = std::getenv("TOUR_WATCH") != nullptr; });
    }

    /// Opens the game through its start scene onto the title's main menu.
    void OpenTitle() {
        ASSERT_TRUE(world.Load("Start"));
        world.StepSeconds(6.1f);  // the logo, then the title's launch
        LaunchPastTitlePan(world);
        world.StepSeconds(0.2f);
        ASSERT_TRUE(world.In([] { return TitleManager::Exists() && TitleManager::i()->state == MenuState::Main; }));
    }

    /// The gallery's pictures of what shows now, at both window sizes; false when one was not written.
    bool Picture(const std::string& name) { return GalleryPictures(world, name); }
    /// The pictures of a stage of figures, at 1280x1024 as well: every player's body (not the blob
    /// shadow at his feet) stands whole inside each picture.
    bool FiguresPicture(const std::string& name) {
        return GalleryPictures(world, name, true, [](const std::string& file) {
            const Camera* cam = Camera::main();
            for (const Ref<Player>& p : GameState::i()->Players)
                for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>()) {
                    if (!r->isActiveAndEnabled() || r->gameObject()->name() == "Shadow") continue;
                    const Vector3 lo = r->bounds().min(), hi = r->bounds().max();
                    for (int k = 0; k < 8; ++k) {
                        const Vector3 v = cam->WorldToViewportPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
                        EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                            << file << ": " << p->gameObject()->name() << "/" << r->gameObject()->name() << " at " << v.x << ", " << v.y;
                    }
                }
        });
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    /// The screen rectangle (viewport units) of a renderer's world bounds through a camera.
    static Rect ViewportBox(const Camera* cam, const Renderer* r) {
        const Vector3 lo = r->bounds().min(), hi = r->bounds().max();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 8; ++k) {
            const Vector3 v = cam->WorldToViewportPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    /// The pictures of the season's end (at 1280x1024 too): the two figures are the only players in
    /// them (the match's stand out of the picture); every text of its card stands inside the
    /// picture, it and the continue button clear of every part of the two figures (their blob
    /// shadows aside).
    bool SeasonEndPicture(const std::string& name) {
        return GalleryPictures(world, name, true, [](const std::string& file) {
            const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
            const Camera* cam = Camera::main();
            const std::vector<Player*> figures{TeamMatchEndScene::i()->mainPlayer.get(), TeamMatchEndScene::i()->otherPlayer.get()};
            std::vector<std::pair<std::string, Rect>> parts;
            for (Player* p : figures) {
                ASSERT_NE(p, nullptr) << file;
                for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>())
                    if (r->isActiveAndEnabled() && r->gameObject()->name() != "Shadow")
                        parts.emplace_back(p->gameObject()->name() + "/" + r->gameObject()->name(), ViewportBox(cam, r));
            }
            for (const Ref<Player>& p : GameState::i()->Players) {
                if (!p || std::find(figures.begin(), figures.end(), p.get()) != figures.end()) continue;
                for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>()) {
                    if (!r->isActiveAndEnabled() || cam->WorldToViewportPoint(r->bounds().center).z <= 0.0f) continue;
                    EXPECT_FALSE(Overlap(ViewportBox(cam, r), Rect(0, 0, 1, 1)))
                        << file << ": the match's " << p->gameObject()->name() << "/" << r->gameObject()->name()
                        << " shows behind the figures";
                }
            }
            int texts = 0;
            for (TextMesh* t : TeamMatchEndScreen::i()->gameObject()->GetComponentsInChildren<TextMesh>()) {
                Renderer* r = t->GetComponent<Renderer>();
                if (!r || !r->isActiveAndEnabled() || t->text().empty()) continue;
                ++texts;
                const Rect box = ViewportBox(ui, r);
                std::string shown = t->text();
                std::replace(shown.begin(), shown.end(), '\n', ' ');
                EXPECT_TRUE(box.xMin() >= 0.0f && box.xMax() <= 1.0f && box.yMin() >= 0.0f && box.yMax() <= 1.0f)
                    << file << ": \"" << shown << "\" runs out of the picture (" << box.xMin() << ", " << box.yMin() << " to "
                    << box.xMax() << ", " << box.yMax() << ")";
                for (const auto& [part, at] : parts)
                    EXPECT_FALSE(Overlap(box, at)) << file << ": \"" << shown << "\" runs over " << part;
            }
            EXPECT_GE(texts, 3) << file << ": the verdict, the record and the continue button";
            const Renderer* button = TeamMatchEndScreen::i()->continueButton->GetComponent<Renderer>();
            ASSERT_TRUE(button && button->isActiveAndEnabled()) << file;
            for (const auto& [part, at] : parts)
                EXPECT_FALSE(Overlap(ViewportBox(ui, button), at)) << file << ": the continue button stands over " << part;
        });
    }
    void Click(const std::string& path) {
        GameObject* go = world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        Click(go);
    }
    /// Presses and lets go over the object through the interface camera, two frames each.
    void Click(GameObject* go) {
        world.In([&] {
            GameObject* rig = GameObject::FindWithTag("UICamera");
            ASSERT_NE(rig, nullptr);
            const Vector2 at = Pointer::On(rig->GetComponent<Camera>(), go);
            Pointer::Press(at);
            world.Step(2);
            Pointer::Release(at);
        });
        world.Step(2);
    }
    void BackKey() {
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.Step();
    }
    /// Plays with the robot finger, a frame at a time, until done() or the seconds run out.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (world.In(done)) return true;
            world.In([&] { finger.Step(); });
            world.Step();
        }
        return world.In(done);
    }
    /// PlayUntil with each frame held to a fixed multiple of real time (and a wait while the online
    /// peer's clock is behind ours), so a copy of the game in another process keeps pace.
    bool PlayPaced(const std::function<bool()>& done, float seconds) {
        using Clock = std::chrono::steady_clock;
        constexpr double kPace = 1.0;  // real time, as the headless copy
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (world.In(done)) return true;
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(frame * world.frameDelta / kPace)));
            world.In([] { WaitForTheOnlinePeer(); });
            world.In([&] { finger.Step(); });
            world.Step();
        }
        return world.In(done);
    }
    static void WaitForTheOnlinePeer() {
        MultiplayerManager* online = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
        Player* peer = online ? online->opponentPlayer.get() : nullptr;
        if (!peer || !GameState::i()->GameActive) return;
        const float ahead = NetworkTime::Time() - peer->LastPlayerUpdateTime();
        if (ahead > 0.1f && ahead < 5.0f) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    static bool Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<UIScreen>() && go->GetComponent<UIScreen>()->Visible();
    }
    /// The level bar waits for its continue button.
    static bool LevelBarAsks() {
        LevelingScreen* level = LevelingScreen::Exists() ? LevelingScreen::i() : nullptr;
        return level && level->Visible() && level->continueButton && level->continueButton->Visible();
    }
    static bool EndScreenShown() { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; }
    /// The text of a basket of ours has stood at the basket for a moment (past its float up).
    static bool OurBasketTextStands() {
        static int frames = 0;
        FlyingTextManager* texts = FlyingTextManager::instance.get();
        const int ours = GameState::i()->MainPlayer() ? GameState::i()->MainPlayer()->TeamNum() : -1;
        bool standing = false;
        for (const Ref<FlyingText>& t : texts ? texts->flyingTextPool : std::vector<Ref<FlyingText>>{})
            standing = standing || (t && t->gameObject()->activeSelf() && t->type != FlyingTextType::Coin &&
                                    t->teamNum == ours && t->transform()->parent() != texts->FlyingTextPoolRoot());
        frames = standing ? frames + 1 : 0;
        return frames >= 28;
    }
    /// The online end pose is on and its wipe has crossed the view.
    static bool EndPoseShown() {
        const Swiper* wipe = OptionalSingleton<Swiper>();
        const Renderer* black = wipe ? wipe->backgroundRend.get() : nullptr;
        return VSScreen::Exists() && black && !black->enabled();
    }
    /// Pixels of each reward card that its reward changes: a picture with the rewards drawn against one
    /// without them, inside each card's square on the screen (a fraction of the square).
    std::vector<float> RewardCoverage(const std::string& name) {
        std::vector<float> shares;
        std::vector<Renderer*> drawn;
        world.In([&] {
            for (const Ref<ScratchReward>& r : RewardScreen::i()->possibleRewards)
                if (r)
                    for (Renderer* rend : r->gameObject()->GetComponentsInChildren<Renderer>())
                        if (rend->enabled()) drawn.push_back(rend);
        });
        const std::string dir = std::filesystem::temp_directory_path().string() + "/tour-" + name;
        auto with = TakePicture(world, dir + ".png");
        world.In([&] { for (Renderer* r : drawn) r->SetEnabled(false); });
        auto without = TakePicture(world, dir + "-without.png");
        world.In([&] { for (Renderer* r : drawn) r->SetEnabled(true); });
        if (!with || !without) return shares;
        world.In([&] {
            Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
            for (const Ref<Transform>& slot : RewardScreen::i()->rewardTransforms) {
                const Vector3 c = ui->WorldToScreenPoint(slot->position());
                const float half = std::abs(ui->WorldToScreenPoint(slot->position() + Vector3{0.9f * slot->lossyScale().x, 0, 0}).x - c.x);
                int changed = 0, all = 0;
                for (int y = static_cast<int>(c.y - half); y < static_cast<int>(c.y + half); ++y)
                    for (int x = static_cast<int>(c.x - half); x < static_cast<int>(c.x + half); ++x) {
                        if (x < 0 || y < 0 || x >= with->width() || y >= with->height()) continue;
                        const Color32 a = with->GetPixel32(x, y), b = without->GetPixel32(x, y);
                        ++all;
                        changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
                    }
                shares.push_back(all ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f);
            }
        });
        return shares;
    }
    static size_t ChosenCard() {
        auto& cards = RewardScreen::i()->scratchOffItems;
        return static_cast<size_t>(std::find(cards.begin(), cards.end(), RewardScreen::i()->choosenItem) - cards.begin());
    }
    /// The scratched card shows its reward over a twentieth of its square or more; the cards still
    /// coated show nothing of theirs. The share the scratched card's reward covers.
    float ExpectTheScratchedRewardShows(const std::string& name) {
        const size_t chosen = world.In(ChosenCard);
        const std::vector<float> shares = RewardCoverage(name);
        EXPECT_LT(chosen, shares.size()) << name;
        if (chosen >= shares.size()) return 0.0f;
        for (size_t k = 0; k < shares.size(); ++k)
            if (k == chosen)
                EXPECT_GT(shares[k], 0.05f) << name << ": the scratched card shows no reward";
            else
                EXPECT_LT(shares[k], 0.01f) << name << ": card " << k + 1 << " shows its reward through its coating";
        return shares[chosen];
    }
    /// Continue on a scratched card: most of the way through its growth the reward covers a good deal
    /// more of its card than the shown share did (pictures NAME).
    void ExpectTheRewardGrowsAfterContinue(const std::string& name, float shown) {
        world.In([&] { finger.LiftAll(); });
        Click(world.In([] { return RewardScreen::i()->continueButton->gameObject(); }));
        world.StepSeconds(1.3f);
        EXPECT_TRUE(Picture(name));
        const size_t chosen = world.In(ChosenCard);
        const std::vector<float> shares = RewardCoverage(name);
        ASSERT_LT(chosen, shares.size()) << name;
        EXPECT_GT(shares[chosen], shown * 1.3f) << name << ": the reward does not grow on its card";
    }
    /// Rubs the card with the pointer over its reward: the coating's vertices off its two outer rings,
    /// a vertex a frame, and lets go. The brush clears the inner ring too; the rim stays coated.
    void RubInsideTheRim(size_t card) {
        std::vector<Vector2> path;
        world.In([&] {
            ScratchOffItem* c = RewardScreen::i()->scratchOffItems[card].get();
            Camera* ui = c->RaycastCamera();
            Transform* t = c->meshFilter->transform();
            Vector3 lo = c->vertices[0], hi = lo;
            for (const Vector3& v : c->vertices) {
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            const float margin = 0.15f * (hi.x - lo.x);  // the rim and the ring next to it stay out
            for (const Vector3& v : c->vertices)
                if (v.x > lo.x + margin && v.x < hi.x - margin && v.z > lo.z + margin && v.z < hi.z - margin) {
                    const Vector3 p = ui->WorldToScreenPoint(t->TransformPoint(v));
                    path.push_back({p.x, p.y});
                }
        });
        ASSERT_FALSE(path.empty());
        world.In([&] { Pointer::Press(path.front()); });
        for (const Vector2 at : path) {
            world.In([&] { Pointer::Move(at); });
            world.Step();
        }
        world.In([&] { Pointer::Release(path.back()); });
        world.Step(2);
    }
    /// Plays until the level bar fills, clicks its continue button and plays on to the end screen.
    bool PlayToTheEndScreen(float seconds) {
        if (!PlayUntil(LevelBarAsks, seconds)) return false;
        world.StepSeconds(0.3f);
        Click("LevelingScreen/Continue");
        return PlayUntil(EndScreenShown, 10.0f);
    }
    static std::string Text(const char* path) { return GameObject::Find(path)->GetComponent<TextMesh>()->text(); }
    static bool Playing() {
        return GameState::i()->GameActive && GameState::i()->CurrentState == GameState::State::Playing;
    }
    static bool BackAtTitle() {
        return TitleManager::Exists() && TitleManager::i()->state == MenuState::Main && Shown("3D Menus/Main");
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    RobotFinger finger;
};

TEST_F(Tour, PracticeFromTheTitlePlaysAWhileAndQuitsBackToTheTitle) {
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    OpenTitle();
    Click("3D Menus/Main/Singleplayer");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(world.In([] { return Shown("Menus/Arcade"); }));
    Click("Menus/Arcade/Practice");
    ASSERT_TRUE(PlayUntil(Playing, 15.0f)) << "practice begins after its camera pan";
    world.In([] { EXPECT_EQ(GameState::i()->GameType, GameType::Practice); });
    PlayUntil([] { return false; }, 8.0f);
    EXPECT_GT(world.In([] { return GameState::i()->MainPlayer()->ShotsAttempted(); }), 0) << "the finger shoots";
    EXPECT_TRUE(GalleryPictures(world, "practice", true));  // 5:4 too: the controls apart
    world.In([&] { finger.LiftAll(); });
    BackKey();  // pauses the game
    world.StepSeconds(0.4f);
    ASSERT_TRUE(world.In([] { return GameManager::Current() && GameManager::Current()->Paused(); }));
    EXPECT_TRUE(Picture("pause"));
    Click("Pause/Quit");
    LaunchPastTitlePan(world);
    EXPECT_TRUE(world.StepUntil(BackAtTitle, 4.0f)) << "the title's main menu shows again";
    EXPECT_FALSE(world.In(Playing));
}

TEST_F(Tour, ATeamMatchFromTheTitleMapIsWonAndCountsOnTheMap) {
    constexpr const char* kMap = "Team Match UI/Screens/Team Match Screen";
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    OpenTitle();
    Click("3D Menus/Main/Singleplayer");
    world.StepSeconds(0.5f);
    Click("Menus/Arcade/Team Match");
    world.StepSeconds(1.5f);  // the map zooms onto the first opponent
    int opponent = -1;
    world.In([&] {
        ASSERT_TRUE(TeamMatchScreen::i() && TeamMatchScreen::i()->Visible());
        EXPECT_EQ(TeamMatchScreen::i()->teamMatchMap->matchPins.size(), 5u);
        EXPECT_EQ(Text("Team Match UI/Screens/Team Match Screen/Header"), "FIRST MATCH OF 5");
        EXPECT_EQ(Text("Team Match UI/Screens/Team Match Screen/Record"), "0 - 0");
        opponent = TeamMatchManager::i()->NextOpponent();
        // The popup shows the opponent's logo through a shader that draws its texture.
        Renderer* header = TeamMatchScreen::i()->teamMatchMap->teamHeaderRenderer.get();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->material()->mainTexture(), CharacterManager::i()->TeamForID(opponent)->logoTex);
        EXPECT_EQ(header->material()->shader(), Shader::Find("Unlit/Transparent"));
    });
    EXPECT_TRUE(Picture("map"));

    Click(std::string(kMap) + "/Play");
    ASSERT_TRUE(world.StepUntil([] { return !TitleManager::Exists() && GameManager::Current(); }, 5.0f))
        << "the court scene replaces the title";
    world.In([] { GameManager::Current()->arcadeGameLength = 40.0f; });
    ASSERT_TRUE(world.StepUntil([] { return VSScreen::Exists() && VSScreen::i()->RunningRoutineCount("ShowHelper") > 0; },
                                10.0f))
        << "the versus screen opens the match";
    world.StepSeconds(2.6f);  // the camera closes in on both teams
    EXPECT_TRUE(FiguresPicture("versus"));
    ASSERT_TRUE(PlayUntil(Playing, 25.0f)) << "the match begins after the versus screen and the jump ball";
    world.In([&] {
        EXPECT_EQ(GameState::i()->GameType, GameType::Arcade);
        EXPECT_NE(SceneManager::Get().GetSceneByName("Court-" + std::to_string(opponent)), nullptr)
            << "the opponent's court dressing";
    });
    PlayUntil([] { return CourtManager::i()->LeftScore() + CourtManager::i()->RightScore() > 0; }, 30.0f);
    PlayUntil([] { return false; }, 2.0f);  // play picks up again after the basket
    EXPECT_TRUE(Picture("arcade-game"));

    // The robot's side leads at the buzzer, whatever the bots made of the match.
    ASSERT_TRUE(PlayUntil([] { return CourtManager::i()->GameClock() < 0.3f; }, 45.0f));
    world.In([] {
        CourtManager::i()->SetLeftScore(CourtManager::i()->RightScore() + 10);
    });
    ASSERT_TRUE(PlayToTheEndScreen(30.0f)) << "the match ends, the level bar fills and the results show";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(2.0f);
    Click("End Game/Arcade/Continue");
    world.StepSeconds(1.5f);
    world.In([] {
        ASSERT_TRUE(TeamMatchScreen::i() && TeamMatchScreen::i()->Visible()) << "the map again";
        EXPECT_EQ(TeamMatchManager::i()->GetWins(), 1);
        EXPECT_EQ(Text("Team Match UI/Screens/Team Match Screen/Record"), "1 - 0");
        EXPECT_EQ(Text("Team Match UI/Screens/Team Match Screen/Header"), "NEXT MATCH");
        EXPECT_NE(TeamMatchManager::i()->NextOpponent(), -1);
    });
    EXPECT_NE(world.In([] { return TeamMatchManager::i()->NextOpponent(); }), opponent) << "the series moved on";

    Click(std::string(kMap) + "/Back");
    LaunchPastTitlePan(world);
    EXPECT_TRUE(world.StepUntil(BackAtTitle, 6.0f)) << "back leaves the series for the title";
    EXPECT_EQ(world.In([] { return TeamMatchManager::i()->GetMatchesPlayed(); }), 1) << "the win is kept";
}

TEST_F(Tour, TheTutorialRunsFromAFreshStartToItsEndAndLeavesForTheTitle) {
    ASSERT_TRUE(world.Load("Start"));
    world.StepSeconds(6.1f);  // the logo; the title finds the tutorial unfinished and starts it
    auto tipWaits = [] { return Tutorial::Exists() && Tutorial::i()->WaitingOnAction(); };
    ASSERT_TRUE(PlayUntil(tipWaits, 20.0f)) << "the tutorial's first tip";
    world.In([] { EXPECT_EQ(GameState::i()->GameType, GameType::Tutorial); });
    world.StepSeconds(0.6f);  // the tip grows in while the player reads it
    EXPECT_TRUE(Picture("tutorial"));
    auto runwayLit = [] { return DunkRunway::Exists() && DunkRunway::i()->Visible(); };
    ASSERT_TRUE(PlayUntil(runwayLit, 120.0f)) << "the full dunk bar lights the runway";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(1.2f);  // the chase runs down the rows
    EXPECT_TRUE(Picture("runway"));
    auto barOpen = [] { return FloatingDunkBar::Exists() && FloatingDunkBar::i()->ShootingPlayer(); };
    ASSERT_TRUE(PlayUntil(barOpen, 120.0f)) << "the tutorial's dunk opens the timing bar";
    world.Step(20);  // the dunk camera swings in; the bar waits 2.6 s for the tap
    EXPECT_TRUE(Picture("dunk"));
    auto shoesTip = [] {
        return Tutorial::Exists() && Tutorial::i()->Visible() &&
               Tutorial::i()->bodyText->text().rfind("Nice shoes!", 0) == 0;
    };
    auto cardsReady = [] { return RewardScreen::i()->Visible() && RewardScreen::i()->RewardsPlaced(); };
    ASSERT_TRUE(PlayUntil(cardsReady, 90.0f)) << "the shoe card's window";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(0.3f);
    // A player rubs the middle card until its reward shows, and leaves its rim.
    RubInsideTheRim(1);
    world.In([] {
        EXPECT_TRUE(RewardScreen::i()->hasScratched) << "a card showing its reward counts as scratched";
        EXPECT_TRUE(RewardScreen::i()->continueButton->Visible());
    });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Picture("tutorial-reward-card"));
    const float shoeShown = ExpectTheScratchedRewardShows("tutorial-reward-card");
    ExpectTheRewardGrowsAfterContinue("tutorial-reward-grows", shoeShown);
    ASSERT_TRUE(PlayUntil(shoesTip, 90.0f)) << "the reward's shoes, then their tip";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Picture("tutorial-reward"));
    ASSERT_TRUE(PlayUntil([] { return CloudPrefs::GetInt("FinishedTutorial", 0) == 1; }, 150.0f))
        << "the robot finger follows the tips to the tutorial's end";
    world.In([&] { finger.LiftAll(); });
    LaunchPastTitlePan(world);
    EXPECT_TRUE(world.StepUntil(BackAtTitle, 8.0f)) << "the title's main menu follows the tutorial";
    EXPECT_FALSE(world.In(Playing));
}

TEST_F(Tour, AGamePaysCoinsRaisesTheLevelWithAScratchOffRewardAndTheCoinsBuyATeam) {
    constexpr int kTeam = 1001, kPrice = 1000;
    world.In([] {
        CloudPrefs::SetInt("FinishedTutorial", 1);
        CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
        CloudPrefs::SetIntX("LevelProgress", 96);  // this game's progress fills the bar
        CloudPrefs::SetIntX("Currency", kPrice - 1);
    });
    OpenTitle();
    const int level = world.In([] { return CloudPrefs::GetIntX("CurrentLevel", 1); });
    Click("3D Menus/Main/Hotspots");
    world.StepSeconds(0.5f);
    world.In([] { HotspotsGameManager::i()->hotspotsGameTime = 6.0f; });
    Click("Menus/Hotspots/Play Hotspots");
    ASSERT_TRUE(PlayUntil(Playing, 15.0f));
    ASSERT_TRUE(PlayUntil(LevelBarAsks, 40.0f)) << "the game runs out of time and the level bar fills";
    EXPECT_EQ(world.In([] { return CloudPrefs::GetIntX("CurrentLevel", 1); }), level + 1);
    EXPECT_TRUE(Picture("level-up"));
    world.StepSeconds(0.3f);
    Click("LevelingScreen/Continue");
    ASSERT_TRUE(world.StepUntil([] { return RewardScreen::i()->Visible(); }, 3.0f)) << "the level-up's reward window";
    world.StepSeconds(1.5f);  // the window slides in
    EXPECT_TRUE(Picture("reward"));
    ASSERT_TRUE(PlayUntil([] { return RewardScreen::i()->hasScratched; }, 20.0f)) << "the finger scratches a card";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Picture("reward-scratched"));
    ExpectTheRewardGrowsAfterContinue("reward-grows", ExpectTheScratchedRewardShows("reward-scratched"));
    ASSERT_TRUE(PlayUntil(EndScreenShown, 20.0f)) << "the finger goes on to the results";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(2.0f);
    const int coins = world.In([] { return CurrencyManager::i()->Amount(); });
    EXPECT_GE(coins, kPrice) << "the game and the reward paid coins";

    Click("End Game/Challenges/Quit");
    // The quit wipes back to this scene's title, which relaunches without its opening pan.
    ASSERT_TRUE(world.StepUntil(BackAtTitle, 6.0f));
    world.StepSeconds(0.5f);
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.5f);
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    world.In([&] {
        auto* teams = static_cast<TeamsScreen*>(Playerboard::i()->teamsScreen.get());
        for (const Ref<FloatingTeam>& tile : teams->teamList)
            if (tile && tile->teamNum == kTeam) return Click(tile->gameObject());
        FAIL() << "no tile for team " << kTeam;
    });
    world.StepSeconds(0.25f);
    Click("Menus/Store/Unlock Panel/Unlock Button");
    world.StepSeconds(0.5f);
    world.In([&] {
        DialogManager* dialogs = DialogManager::i();
        ASSERT_TRUE(dialogs->twoButtonDialog && dialogs->twoButtonDialog->Visible()) << "the store asks to confirm";
    });
    EXPECT_TRUE(Picture("store-buy-dialog"));
    world.In([&] { Click(DialogManager::i()->twoButtonDialog->transform()->Find("Panel/Button 1")->gameObject()); });
    world.StepSeconds(0.5f);
    world.In([&] {
        EXPECT_TRUE(CharacterManager::i()->TeamUnlocked(kTeam));
        EXPECT_EQ(CurrencyManager::i()->Amount(), coins - kPrice);
    });
    sandbox.Restart();
    const std::vector<int> saved = CloudPrefs::GetIntArray("UnlockedTeams");
    EXPECT_NE(std::find(saved.begin(), saved.end(), kTeam), saved.end()) << "the unlock is saved";
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 0), coins - kPrice);
}

// Two seasons from the title, each ending on its card over the player's two figures: a lost one, and
// after the card's continue back at the title a perfect one with its new-best badge and its cheering.
// Every text of the card stays in view and clear of the figures at every shape.
TEST_F(Tour, TheSeasonsEndCardsKeepEveryTextInViewAndClearOfTheFigures) {
    struct Season {
        int won;  ///< 1: the four matches before and the last are won; -1: all lost
        const char* header;
        const char* record;
        const char* picture;
    };
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    OpenTitle();
    for (const Season season : {Season{-1, "YOU CAN\nDO BETTER", "0 WINS, 5 LOSSES", "season-end"},
                                Season{1, "PERFECT\nSEASON!", "5 WINS, 0 LOSSES", "season-end-perfect"}}) {
        SCOPED_TRACE(season.picture);
        Click("3D Menus/Main/Singleplayer");
        world.StepSeconds(0.5f);
        Click("Menus/Arcade/Team Match");
        world.StepSeconds(1.5f);
        world.In([&] {  // four matches played, as the court scene's series reads them
            TeamMatchManager::i()->recordList = {season.won, season.won, season.won, season.won, 0};
            CloudPrefs::SetIntArray("TeamMatchRecord", TeamMatchManager::i()->recordList);
        });
        Click("Team Match UI/Screens/Team Match Screen/Play");
        ASSERT_TRUE(world.StepUntil([] { return !TitleManager::Exists() && GameManager::Current(); }, 5.0f));
        world.In([] { GameManager::Current()->arcadeGameLength = 10.0f; });
        ASSERT_TRUE(PlayUntil(Playing, 40.0f)) << "the last match begins";
        ASSERT_TRUE(PlayUntil([] { return CourtManager::i()->GameClock() < 0.3f; }, 30.0f));
        world.In([&] {
            CourtManager* court = CourtManager::i();
            season.won > 0 ? court->SetLeftScore(court->RightScore() + 10) : court->SetRightScore(court->LeftScore() + 10);
        });
        ASSERT_TRUE(PlayToTheEndScreen(30.0f)) << "the match ends and the results show";
        world.In([&] { finger.LiftAll(); });
        world.StepSeconds(2.0f);
        Click("End Game/Arcade/Continue");
        ASSERT_TRUE(world.StepUntil([] { return TeamMatchEndScreen::Exists() && TeamMatchEndScreen::i()->Visible(); }, 3.0f))
            << "the season's card";
        world.StepSeconds(2.5f);  // the camera pans onto the two figures
        world.In([&] {
            TeamMatchEndScreen* card = TeamMatchEndScreen::i();
            EXPECT_EQ(card->headerText->text(), season.header);
            EXPECT_EQ(card->recordText->text(), season.record);
            EXPECT_EQ(card->newRecordTransform->GetComponent<Renderer>()->enabled(), season.won > 0) << "the new-best badge";
        });
        EXPECT_TRUE(SeasonEndPicture(season.picture));
        Click(world.In([] { return TeamMatchEndScreen::i()->continueButton->gameObject(); }));
        LaunchPastTitlePan(world);
        ASSERT_TRUE(world.StepUntil(BackAtTitle, 8.0f)) << "the card's continue leads to the title";
    }
}

// Two copies on one machine meet in a room this process hosts. Both keep their frames to the wall
// clock, as the headless copy does, so their shared clock agrees.
TEST_F(Tour, AnOnlineShootoutAgainstASecondCopyIsPlayedFromTheTitleToTheEndScreen) {
    uint16_t port = 0;
    world.In([&] {
        CloudPrefs::SetInt("FinishedTutorial", 1);
        auto rooms = std::make_unique<EnetRooms>();
        std::string error;
        ASSERT_TRUE(rooms->StartHosting(0, error, "127.0.0.1")) << error;
        port = rooms->settings().port;
        Services::Get().SetRooms(std::move(rooms));
    });
    ASSERT_NE(port, 0);
    OpenTitle();
    // The copy is told this checkout's content: without it, it looks in the current folder, which only
    // ctest sets to the source folder.
    PeerProcess peer({"--headless", "--content", ContentDir(), "--game", "ShootoutMP", "--rooms",
                      "127.0.0.1:" + std::to_string(port), "--seed", "2"});
    ASSERT_TRUE(peer.started());
    Click("3D Menus/Main/Multiplayer");
    world.StepSeconds(0.6f);
    Click("Menus/Multiplayer/Shootout");
    auto shootout = [] { return Playing() && GameState::ShootoutGame(); };
    ASSERT_TRUE(PlayPaced(shootout, 60.0f)) << "the copies meet, agree on a start and the Shootout begins; the other copy:\n"
                                            << peer.Tail();
    PlayPaced([] { return false; }, 3.0f);
    EXPECT_TRUE(Picture("shootout"));
    // A basket of ours: its text stands at our basket, by the header's score box on the left.
    ASSERT_TRUE(PlayPaced(OurBasketTextStands, 30.0f)) << "a basket's text shows";
    EXPECT_TRUE(Picture("shootout-flying-text"));
    // An online game has no level bar: the results come at once.
    ASSERT_TRUE(PlayPaced(EndScreenShown, 120.0f)) << "the Shootout ends";
    world.In([] { EXPECT_EQ(EndGameScreen::Current()->gameType, GameType::ShootoutMP); });
    // The other copy plays its last seconds (a last shot may still drop), prints its result and leaves.
    PlayPaced([] { return false; }, 4.0f);
    // On a loaded machine its end can come only at the end of the game's five-second wait for it; the
    // end pose wipes in after that.
    ASSERT_TRUE(PlayPaced(EndPoseShown, 8.0f)) << "the end pose wipes in";
    int ours = 0, theirs = 0;
    world.In([&] {
        ours = CourtManager::i()->OurScore();
        theirs = CourtManager::i()->OpponentScore();
    });
    EXPECT_EQ(peer.Wait(20.0), 0) << peer.Output();
    // On a loaded machine the copy may leave after the paced seconds: its leaving is taken in before
    // the pictures, so they show the same end screen however late it came.
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(1.0f);
    EXPECT_TRUE(FiguresPicture("online-result"));
    const std::string output = peer.Output();
    const size_t line = output.find("ShootoutMP seed=2");
    EXPECT_NE(output.find("score=" + std::to_string(theirs) + "-" + std::to_string(ours) + " end=FinishedShootout"),
              std::string::npos)
        << "the copies agree on the score " << ours << "-" << theirs << ": "
        << (line == std::string::npos ? output : output.substr(line, output.find('\n', line) - line));
}

}  // namespace
}  // namespace cs::test
