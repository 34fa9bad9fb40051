#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <malloc.h>
#include <unistd.h>

#include "platform/core/Sanitizer.h"

#if CS_ADDRESS_SANITIZER
// The sanitizer runtime's count of the bytes held (its header does not ship with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/Runner.h"
#include "foundation/CloudPrefs.h"
#include "menus/EndGameScreen.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "online/MultiplayerManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayProfile.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "support/RobotFinger.h"

namespace cs {

namespace {
constexpr float kFrameDelta = 1.0f / 60.0f;
/// Play time after which a game without an end of its own is retried (its end reads Reset).
constexpr float kOpenGameLength = 90.0f;
/// A long Hotspots game, seconds from launch to the end screen.
constexpr float kLongHotspotsGame = 600.0f;

/// A data folder of its own for a run without --data, so runs start alike and leave nothing.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "courtside-games-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool EndsByItself(GameType type) { return type == GameType::Arcade || type == GameType::Hotspots; }
/// The tutorial's script ends it by quitting to the title; each later run starts it again from its scene.
bool QuitsByItself(GameType type) { return type == GameType::Tutorial; }
/// Longest expected tutorial, launch to quit.
constexpr float kTutorialLength = 150.0f;

/// Seconds a game of the type should take from its launch to its end screen.
float NominalLength(GameType type) {
    GameManager* gm = GameManager::Current();
    const float clock = gm ? gm->arcadeGameLength : 150.0f;
    if (QuitsByItself(type)) return kTutorialLength;
    // Hotspots runs round after round while the player keeps clearing them; robots rarely pass 5 minutes.
    if (type == GameType::Hotspots) return kLongHotspotsGame;
    return EndsByItself(type) ? clock + 25.0f : kOpenGameLength + 10.0f;
}

/// Follows one game: its end, and what the court showed when it ended.
class GameWatch {
public:
    GameWatch() {
        end_ = Subscription(GameManager::endGameEvent, [this](EndGameType t) {
            endType = t;
            ended = true;
            if (t == EndGameType::Reset || t == EndGameType::Quit) Capture();
        });
    }
    /// The scores and time of the game at its end.
    void Capture() {
        CourtManager* court = OptionalSingleton<CourtManager>();
        GameManager* gm = GameManager::Current();
        left = court ? court->LeftScore() : 0;
        right = court ? court->RightScore() : 0;
        time = gm ? gm->GameTime() : 0.0f;
        captured = true;
    }
    bool EndScreenShown() const {
        EndGameScreen* screen = EndGameScreen::Current();
        return screen && screen->Visible;
    }
    void Clear() {
        captured = false;
        endType = EndGameType::GameClockExpired;
    }

    EndGameType endType = EndGameType::GameClockExpired;
    bool ended = false;  ///< some game ended since the watch began
    bool captured = false;
    int left = 0, right = 0;
    float time = 0.0f;

private:
    Subscription end_;
};

void Send(const char* message) {
    if (GameManager* gm = GameManager::Current()) gm->SendMessage(message);
}

/// Resident memory of this process in kB (0 where the system does not tell).
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

/// Bytes the program holds on its heap now: the sanitizer allocator's own count in sanitizer builds
/// (whose resident size is mostly its quarantine), else the C library's.
long HeapKilobytes() {
#if CS_ADDRESS_SANITIZER
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

std::string LastState() {
    GameState* gs = GameState::i();
    CourtManager* court = OptionalSingleton<CourtManager>();
    GameManager* gm = GameManager::Current();
    char text[256];
    std::snprintf(text, sizeof text, "state=%d active=%d score=%d-%d clock=%.2f time=%.2f ending=%d",
                  static_cast<int>(gs->CurrentState), gs->GameActive ? 1 : 0, court ? court->LeftScore() : 0,
                  court ? court->RightScore() : 0, court ? court->GameClock() : 0.0f, gm ? gm->GameTime() : 0.0f,
                  gm && gm->endingGame ? 1 : 0);
    return text;
}
/// Wall-clock seconds since an arbitrary start.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// An online Shootout: the title's Shootout button, a quick match through the room server, the game
/// played to its end by the robot finger, one result line with the scores ours first, then the match
/// left. The frames keep to the wall clock, as a windowed copy's do, so the two shared clocks agree
/// and the match's timeouts mean real seconds; a copy held up (a busy machine) runs its late frames
/// at once to catch up.
int RunOnlineShootout(const RunOptions& options, Engine& engine) {
    // Time to meet an opponent and start, the match itself (61 s) and its end, with room to spare.
    constexpr double kWallLimit = 240.0;
    CloudPrefs::SetInt("FinishedTutorial", 1);
    std::string error;
    for (const char* scene : {"Start", "Hangar"})
        if (!SceneManager::Get().LoadSceneNow(scene, LoadSceneMode::Single, error)) {
            std::fprintf(stderr, "courtside: %s\n", error.c_str());
            return 2;
        }
    RobotFinger finger;
    GameWatch watch;
    // An opponent lost before the game is on (the handshake, the clock sync) ends the run as one
    // lost during play does: at once, with end ConnectionLost.
    Subscription lost(MultiplayerManager::opponentDisconnectedEvent, [&watch] {
        if (watch.ended) return;
        watch.endType = EndGameType::ConnectionLost;
        watch.ended = true;
    });
    bool ended = false, asked = false;
    int afterEnd = 0;
    GameResult result;
    result.type = GameType::ShootoutMP;
    result.seed = options.seed;
    const double start = WallSeconds();
    for (; WallSeconds() - start < kWallLimit; ++result.frames) {
        TakeQuitSignal();
        if (Application::isQuitting()) break;
        const double due = start + result.frames * static_cast<double>(kFrameDelta);
        if (const double wait = due - WallSeconds(); wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (!asked && result.frames == static_cast<int>(3.0f / kFrameDelta)) {
            // The title's Shootout button, once the title is up.
            if (TitleManager::Exists()) SendMessage(TitleManager::i()->gameObject(), "ShootoutPressed");
            asked = true;
        }
        finger.Step();
        engine.Step(kFrameDelta);
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
            return 2;
        }
        if (!ended && watch.ended) ended = true;
        if (ended && ++afterEnd == static_cast<int>(3.0f / kFrameDelta)) break;  // shots in flight land
    }
    if (!ended) {
        if (Application::isQuitting())
            std::fprintf(stderr, "courtside: quit before the ShootoutMP game (seed %u) ended\n", options.seed);
        else
            std::fprintf(stderr, "courtside: ShootoutMP (seed %u) did not end within %.0f s: %s\n", options.seed,
                         kWallLimit, LastState().c_str());
        engine.SendApplicationQuit();
        return 1;
    }
    CourtManager* court = OptionalSingleton<CourtManager>();
    GameManager* gm = GameManager::Current();
    result.leftScore = court ? court->OurScore() : 0;
    result.rightScore = court ? court->OpponentScore() : 0;
    result.endType = watch.endType;
    result.gameTime = gm ? gm->GameTime() : 0.0f;
    std::printf("%s\n", result.Line().c_str());
    std::fflush(stdout);
    finger.LiftAll();
    if (MultiplayerManager* online = OptionalSingleton<MultiplayerManager>()) online->LeaveMatch();
    for (int f = 0; f < 10; ++f) engine.Step(kFrameDelta);  // the leave reaches the room server
    engine.SendApplicationQuit();
    return watch.endType == EndGameType::FinishedShootout ? 0 : 1;
}
}  // namespace

std::string GameResult::Line() const {
    char text[200];
    std::snprintf(text, sizeof text, "%s seed=%u score=%d-%d end=%s time=%.2f frames=%d", GameTypeName(type), seed,
                  leftScore, rightScore, EndGameTypeName(endType), gameTime, frames);
    return text;
}

int RunGames(const RunOptions& options) {
    std::unique_ptr<ScratchFolder> scratch;
    if (options.dataFolder.empty()) scratch = std::make_unique<ScratchFolder>();
    PlayerPrefs::SetDataFolder(scratch ? scratch->path() : options.dataFolder);
    if (std::string error; !LockDataFolder(error)) {
        std::fprintf(stderr, "courtside: %s\n", error.c_str());
        return 1;
    }
    CatchQuitSignals();
    int code = 0;
    {
        Engine engine;
        Random::InitState(options.seed);
        ContentLibrary::Get().SetRoot(options.content);
        // The level picks the solver's iterations: a seed's line must not follow what an earlier run kept.
        ChooseQualityLevel(options, KeptQuality::Ignore);
        engine.GetModule<InputModule>();
        engine.GetModule<RenderModule>().watched = false;  // nobody sees these games
        const GameType type = options.game;
        SetUpServices(options);
        if (type == GameType::ShootoutMP) return RunOnlineShootout(options, engine);
        auto loadCourt = [type] {
            CloudPrefs::SetInt("GameType", static_cast<int>(type));
            // Robots need no first-game tips.
            CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
            std::string error;
            if (SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error)) return true;
            std::fprintf(stderr, "courtside: %s\n", error.c_str());
            return false;
        };
        if (!loadCourt()) return 2;
        RobotFinger finger;
        GameWatch watch;
        for (int game = 0; game < options.games && code == 0; ++game) {
            GameResult result;
            result.type = type;
            result.seed = options.seed + static_cast<uint32_t>(game);
            if (game > 0) {
                Random::InitState(result.seed);
                if (QuitsByItself(type)) {
                    finger.LiftAll();
                    if (!loadCourt()) return 2;
                } else {
                    Send(EndsByItself(type) ? "ReplayButtonPressed" : "RetryButtonPressed");
                }
            }
            watch.Clear();
            const int limit = static_cast<int>(3.0f * NominalLength(type) / kFrameDelta);
            bool retried = false;
            // The replay wipes the screen before it puts the last game's end screen away: only an end
            // screen shown after that one has gone ends this game.
            bool lastEndScreenGone = !watch.EndScreenShown();
            PlayProfile profile;
            for (; result.frames < limit; ++result.frames) {
                TakeQuitSignal();
                if (Application::isQuitting()) break;
                profile.Frame(GameState::i()->GameActive);
                finger.Step();
                engine.Step(kFrameDelta);
                if (!engine.fatalError().empty()) {
                    std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
                    return 2;
                }
                if (!watch.EndScreenShown()) lastEndScreenGone = true;
                if (EndsByItself(type) && lastEndScreenGone && watch.EndScreenShown()) {
                    if (!watch.captured) watch.Capture();
                    if (!finger.StaysPastTheResults()) break;  // else the results wait until the game is quit
                }
                if (QuitsByItself(type)) {
                    if (watch.captured) break;
                    continue;
                }
                GameManager* gm = GameManager::Current();
                if (!EndsByItself(type) && !retried && gm && gm->GameTime() >= kOpenGameLength) {
                    // The pause screen's retry: the way a player leaves a game that has no end.
                    watch.Capture();
                    retried = true;
                    break;
                }
            }
            profile.Finish();
            if (!watch.captured) {
                if (Application::isQuitting())
                    std::fprintf(stderr, "courtside: quit before %s game %d (seed %u) ended\n", GameTypeName(type),
                                 game + 1, result.seed);
                else
                    std::fprintf(stderr, "courtside: %s game %d (seed %u) did not end within %d frames: %s\n",
                                 GameTypeName(type), game + 1, result.seed, limit, LastState().c_str());
                code = 1;
                break;
            }
            result.leftScore = watch.left;
            result.rightScore = watch.right;
            result.endType = EndsByItself(type) || QuitsByItself(type) ? watch.endType : EndGameType::Reset;
            result.gameTime = watch.time;
            std::printf("%s\n", result.Line().c_str());
            std::fflush(stdout);
            if (options.reportMemory) std::fprintf(stderr, "courtside: game %d rss_kb=%ld heap_kb=%ld\n", game + 1, ResidentKilobytes(), HeapKilobytes());
        }
        finger.LiftAll();
        engine.SendApplicationQuit();
    }
    return code;
}

}  // namespace cs
