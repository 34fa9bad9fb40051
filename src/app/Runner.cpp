/*
 * Turns the command line into a RunOptions and plays the game from it, either headless at fixed
 * steps or in a window. Both runs follow the same path: claim the data folder, create the Engine,
 * set up services, seed the random generator, set the content root, choose the quality level,
 * bring up the modules, load the start scene and step frames until the count is reached or a quit
 * is asked for. That order matters, because the quality levels are read from the content root and
 * the window takes its sample count from the chosen level. Two pieces of process-wide state live
 * here: the lock on the data folder and the flag set by the signal handler.
 */
#include "app/Runner.h"

#include "app/StartupWrites.h"

#include <charconv>
#include <cstdio>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/EnetRooms.h"
#include "platform/services/Services.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace cs {

// The defaults quoted in this text are typed by hand, while the ones in force are the initial
// values in RunOptions (scene Start, 60 frames, seed 1), so a change to one needs the same change
// in the other.
const char* const kUsage =
    "usage: courtside [--headless] [--scene NAME] [--frames N] [--seed S] [--content DIR] [--screenshot FILE]\n"
    "                 [--data DIR] [--rooms HOST[:PORT]] [--host-rooms] [--quality N] [--help]\n"
    "\n"
    "  --headless         run without a window or sound, at fixed 1/60 s frames\n"
    "  --scene NAME       start in scenes/NAME.json (default Start)\n"
    "  --frames N         frames to run (headless default 60; in a window, run N frames and exit)\n"
    "  --seed S           seed of the random generator (default 1)\n"
    "  --content DIR      the content folder (default: $COURTSIDE_CONTENT, else the installed one)\n"
    "  --screenshot FILE  write the last frame as a PNG (window only)\n"
    "  --data DIR         keep preferences, scores and the log in DIR\n"
    "  --rooms HOST[:PORT] the room server for online games (default 127.0.0.1:7777)\n"
    "  --host-rooms       run the room server inside this game\n"
    "  --quality N        the quality level, 0 (fastest) to 5, kept for later runs\n"
    "                     (default: the last one chosen, else the content's)\n"
    "  --help             show this help and exit\n"
    "\n"
    "       courtside --headless --game TYPE [--games N] [--seed S] [--data DIR] [--rss]\n"
    "  --game TYPE        play whole games of TYPE by bots and print one line per game\n"
    "  --games N          how many games (default 1)\n"
    "  --rss              print the resident size and the heap held after each game\n";

namespace {
// Accepts the text only when the whole of it is one number that fits T. from_chars stops at the
// first character it can't use, so "12x" leaves p short of the end and fails, as do an empty
// string, a leading space and a value out of range. A false result does not mean out is untouched:
// "12x" has already stored 12.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Compares against the enum's own name table, so the match is exact and case matters: "arcade"
// does not find Arcade. Without a match, out keeps its old value.
bool ParseGameType(const std::string& name, GameType& out) {
    for (const auto& v : EnumNames<GameType>::values)
        if (name == v.name) {
            out = v.value;
            return true;
        }
    return false;
}

/// HOST or HOST:PORT with a port from 1 to 65535.
bool ParseRoomServer(const std::string& v, RunOptions& o) {
    // The last colon divides host from port. Without one, rfind gives npos and substr takes the
    // whole text as the host, with port 0 left to mean the default.
    const size_t colon = v.rfind(':');
    o.roomHost = v.substr(0, colon);
    o.roomPort = 0;
    if (colon != std::string::npos) {
        unsigned port = 0;
        // The port is parsed as a wider unsigned so that 65536 can still be seen and refused;
        // narrowed to uint16_t first, it would turn into 0, the mark for the default port.
        // "lan:7777" gives host "lan" and port 7777, while "lan:" fails because an empty text is
        // no number.
        if (!ParseNumber(v.substr(colon + 1), port) || port == 0 || port > 65535) return false;
        o.roomPort = static_cast<uint16_t>(port);
    }
    // Refuses ":7777", since an empty roomHost already means that no host was given.
    return !o.roomHost.empty();
}
}  // namespace

// ParseArguments uses this to turn down a game type that has a valid name but can't be played to
// an end headless, with a message of its own.
bool PlayableHeadless(GameType type) {
    return type == GameType::Arcade || type == GameType::ArcadeOneOnOne || type == GameType::Practice ||
           type == GameType::Hotspots || type == GameType::Tutorial || type == GameType::ShootoutMP;
}

// Reads the arguments from left to right into one RunOptions, so a repeated option keeps its last
// value. The first bad argument ends the parse with error filled, even after --help.
std::optional<RunOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value it takes, so the loop does not read that value as an option. The
        // argument is taken whatever it looks like: after --scene, the text "--headless" becomes
        // the scene name. The reference a still names the option itself, which the error message
        // relies on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.content)) return std::nullopt;
            o.contentGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.dataFolder)) return std::nullopt;
            if (o.dataFolder.empty()) {
                error = "--data needs a folder";
                return std::nullopt;
            }
        } else if (a == "--rooms") {
            if (!value(v)) return std::nullopt;
            if (!ParseRoomServer(v, o)) {
                error = "--rooms needs HOST or HOST:PORT with a port from 1 to 65535, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--game") {
            if (!value(v)) return std::nullopt;
            if (!ParseGameType(v, o.game)) {
                error = "--game needs a game type (Arcade, ArcadeOneOnOne, Practice, Hotspots, Tutorial), not '" + v + "'";
                return std::nullopt;
            }
            if (!PlayableHeadless(o.game)) {
                error = std::string("--game ") + v + ": these games have no end to play to yet";
                return std::nullopt;
            }
            o.gameGiven = true;
        } else if (a == "--games") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.games) || o.games < 1) {
                error = "--games needs a count of games from 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--rss") {
            o.reportMemory = true;
        } else if (a == "--host-rooms") {
            o.hostRooms = true;
        } else if (a == "--quality") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.quality) || o.quality < 0 || o.quality > 5) {
                error = "--quality needs a level from 0 to 5, not '" + v + "'";
                o.quality = -1;
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a count of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.framesGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed is unsigned 32-bit, so the parse itself refuses "-1" and 4294967296 and no
            // range test is needed here.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop so that --game and --headless may come in either order.
    if (o.gameGiven && !o.headless) {
        error = "--game plays headless only (add --headless)";
        return std::nullopt;
    }
    return o;
}

std::string ResolveContentFolder(const RunOptions& options, const char* environment, const std::string& programPath) {
    if (options.contentGiven) return options.content;
    // A variable that is set but empty counts as not set.
    if (environment && environment[0]) return environment;
    if (!programPath.empty()) {
        namespace fs = std::filesystem;
        // Dropping two path parts leads from the program to its prefix: /usr/bin/courtside gives
        // /usr, and the content is then looked for in /usr/share/courtside/content.
        const fs::path prefix = fs::path(programPath).parent_path().parent_path();  // PREFIX/bin/courtside
        const fs::path installed = prefix / "share" / "courtside" / "content";
        std::error_code ec;
        // The error_code overload keeps an unreadable or absent path from throwing; it just counts
        // as not installed, and the default folder is used below.
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return options.content;
}

namespace {
/// Makes the data folder on the first run, so the log, preferences and scores have a home.
void MakeDataFolder(const RunOptions& options) {
    // Has to come before the first DataFolder() call, or the default folder would be created
    // instead of the one from --data.
    if (!options.dataFolder.empty()) PlayerPrefs::SetDataFolder(options.dataFolder);
    std::error_code ec;
    std::filesystem::create_directories(PlayerPrefs::DataFolder(), ec);
    // Only a warning: the run goes on, and LockDataFolder decides whether the folder stops it.
    if (ec) Log::Warning("Could not make the data folder " + PlayerPrefs::DataFolder() + ": " + ec.message());
}

/// The data folder made and held for this run; false (with the message on stderr) when another
/// copy holds it.
bool ClaimDataFolder(const RunOptions& options, bool windowed) {
    MakeDataFolder(options);
    std::string error;
    if (LockDataFolder(error)) return true;
    std::fprintf(stderr, "courtside: %s\n", error.c_str());
    // A windowed game may have been started without a terminal, where the line on stderr would go
    // unseen.
    if (windowed) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Courtside", error.c_str(), nullptr);
    return false;
}

bool LoadStartScene(const RunOptions& options) {
    std::string error;
    if (SceneManager::Get().LoadSceneNow(options.scene, LoadSceneMode::Single, error)) return true;
    std::fprintf(stderr, "courtside: %s\n", error.c_str());
    return false;
}

/// Opens the lock file without following a link at its name: read and write, else (a file this user
/// may only read, another user's say) read only, which locks as well. -1 with errno when neither opens.
int OpenLockFile(const std::string& path) {
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, which
    // would hold the lock beyond the game's own end. With O_NOFOLLOW a link at this name makes the
    // open fail, which leads LockDataFolder to ReplaceLinkedLockFile.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EACCES) return fd;
    // O_NONBLOCK matters when the name belongs to a named pipe: a plain read-only open would wait
    // there for a writer. The caller then sees that it is not a regular file.
    const int readOnly = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Puts back the first failure, so the message speaks of permissions and not of whatever
    // stopped the second attempt.
    if (readOnly < 0) errno = EACCES;
    return readOnly;
}

/// What keeps the lock file at path from being used, or "" when nothing stands at its name.
std::string LockFileProblem(const std::string& path, int openError) {
    struct stat st {};
    // lstat looks at the name itself, so a dangling link is found and described instead of passing
    // for an absent file. The open's error arrives as a parameter because this call may overwrite
    // errno.
    if (lstat(path.c_str(), &st) != 0) return "";
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (S_ISLNK(st.st_mode)) return "is a symbolic link";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (openError == EACCES) return "cannot be read (permission denied)";
    return std::string("cannot be opened (") + std::strerror(openError) + ")";
}

/// A symbolic link at the lock file's name (dangling, a loop, or pointing anywhere) is taken away so
/// a file of our own takes its place: only the link goes, never what it points to.
bool ReplaceLinkedLockFile(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    // ENOENT counts as success: another process took the link away between the two calls, and the
    // name is free either way.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    Log::Warning("Replaced the symbolic link " + path + " with a lock file of this game");
    return true;
}

}  // namespace

// Takes an flock on a file in the data folder and keeps its descriptor open in a static, since
// closing it would drop the lock. A repeated call for the same folder returns at once; a call for
// another folder gives up the old lock before trying for the new one.
bool LockDataFolder(std::string& error) {
    static int held = -1;
    static std::string heldFolder;
    const std::string folder = PlayerPrefs::DataFolder();
    if (held >= 0 && heldFolder == folder) return true;
    if (held >= 0) close(held);
    held = -1;
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Joined without a separator, so DataFolder() has to end in one, as the cache and log paths
    // also expect.
    const std::string path = folder + "courtside.lock";
    int fd = OpenLockFile(path);
    if (fd < 0 && ReplaceLinkedLockFile(path)) fd = OpenLockFile(path);
    struct stat st {};
    // Checks the opened file and not the name, so a swap in between makes no difference. errno is
    // set after close, which may change it, and LockFileProblem then finds the reason by looking
    // at the name.
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        const std::string problem = LockFileProblem(path, errno);
        if (problem.empty()) return true;  // a folder that can't be written: its stores say so and keep to memory
        error = "the data folder " + folder + " cannot be locked against other running copies: " + path + " " + problem +
                " (remove it, or give this copy another folder with --data DIR)";
        return false;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // copy to end. A call broken off by a signal is simply repeated.
    int locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR) locked = flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0) {
        // Saved first because close may overwrite errno, and the choice of message depends on it.
        const int why = errno;
        close(fd);
        // Unlocked, another copy could play on the same folder and one game's progress be lost.
        if (why == EWOULDBLOCK)
            error = "the data folder " + folder +
                    " is in use by another running copy of the game (give each copy its own with --data DIR)";
        else
            error = "the data folder " + folder + " cannot be locked against other running copies: " + path +
                    " cannot be locked (" + std::strerror(why) + ") (give this copy another folder with --data DIR)";
        return false;
    }
    held = fd;
    heldFolder = folder;
    return true;
}

void ChooseQualityLevel(const RunOptions& options, KeptQuality kept) {
    std::string error;
    if (!QualitySettings::LoadFromContent(ContentLibrary::Get().root(), error)) return;  // the render module reports it
    // The explicit option wins over the kept level, and if neither applies the level set by
    // loading the content stays. With Ignore, the preferences are neither read nor written.
    const bool keep = kept == KeptQuality::ReadAndKeep;
    if (options.quality >= 0) {
        QualitySettings::SetQualityLevel(options.quality);
        if (keep) PlayerPrefs::SetInt(kQualityLevelKey, options.quality);
    } else if (keep && PlayerPrefs::HasKey(kQualityLevelKey)) {
        QualitySettings::SetQualityLevel(PlayerPrefs::GetInt(kQualityLevelKey));
    }
}

void SetUpServices(const RunOptions& options) {
    if (!options.dataFolder.empty()) PlayerPrefs::SetDataFolder(options.dataFolder);
    // A court's nav mesh is built once per data folder, not on every start.
    NavMeshWorld::SetDiskCacheFolder(PlayerPrefs::DataFolder() + "cache/");
    // With no room option given, the rooms that Services already has stay in place.
    if (options.roomHost.empty() && options.roomPort == 0 && !options.hostRooms) return;
    EnetRoomsSettings settings;
    if (!options.roomHost.empty()) settings.host = options.roomHost;
    if (options.roomPort != 0) settings.port = options.roomPort;
    // Created even if hosting then fails, because the same object also serves as the client. An
    // empty host or a port of 0 leaves the default in settings.
    auto rooms = std::make_unique<EnetRooms>(settings);
    std::string error;
    // Hosting fails when the port is taken, most often by another copy of the game that hosts:
    // this copy then meets players through that one.
    if (options.hostRooms && !rooms->StartHosting(settings.port, error))
        Log::Warning("Using the room server already on port " + std::to_string(settings.port));
    Services::Get().SetRooms(std::move(rooms));
}

namespace {
// A signal handler may interrupt the program anywhere, so it does no more than set a flag of the
// type the language allows for this. Application::Quit is called later from the frame loop.
volatile std::sig_atomic_t gQuitSignal = 0;
void OnQuitSignal(int) { gQuitSignal = 1; }
}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The default action returns after the first catch, so a hung game can still be ended by
    // repeating the signal. The reset is per signal: after one SIGTERM, a first SIGINT is still
    // caught.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void TakeQuitSignal() {
    if (gQuitSignal) Application::Quit();
}

namespace {
/// Takes only the window's quit request from SDL's queue; every other event stays for the input layer.
void TakeQuitRequest() {
    // SDL_PeepEvents does not gather events by itself, so without the pump a close request could
    // sit unseen.
    SDL_PumpEvents();
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) AppEvents::quitRequested = true;
}
}  // namespace

int RunHeadless(const RunOptions& options) {
    // Comes before the engine, so a second copy on the same folder leaves with code 1 before it
    // reads or writes any preferences.
    if (!ClaimDataFolder(options, false)) return 1;
    Engine engine;
    SetUpServices(options);
    // Seeded before the scene loads, so random numbers drawn during loading repeat with the seed
    // as well.
    Random::InitState(options.seed);
    ContentLibrary::Get().SetRoot(options.content);
    StartupWrites startup(options.scene);
    ChooseQualityLevel(options);
    // The results are dropped; the modules are fetched here so that an error in their settings
    // shows in fatalError before the scene is loaded.
    engine.GetModule<InputModule>();
    engine.GetModule<RenderModule>();
    if (!engine.fatalError().empty()) {  // malformed settings in the content folder
        std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
        return 2;
    }
    if (!LoadStartScene(options)) return 2;
    CatchQuitSignals();
    constexpr float kFrameDelta = 1.0f / 60.0f;
    for (int f = 0; f < options.frames; ++f) {
        // Looked at before each step, so a signal that arrives during a frame lets that frame
        // finish and stops the next. With --frames 0 the scene is loaded but no frame runs.
        TakeQuitSignal();
        if (Application::isQuitting()) break;
        engine.Step(kFrameDelta);
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
            return 2;
        }
        startup.AfterFrame();
    }
    // Reached both when the count runs out and after a quit; the error returns above go past it.
    engine.SendApplicationQuit();
    return 0;
}

/// The platform log also goes to courtside.log in the data folder on desktop runs.
static void OpenLogFile() {
    std::error_code ec;
    // Called after ClaimDataFolder, so a copy that was refused the folder does not write into the
    // log of the one that holds it. Without a folder, no log file is set.
    if (std::filesystem::is_directory(PlayerPrefs::DataFolder(), ec))
        Log::SetFile(PlayerPrefs::DataFolder() + "courtside.log");
}

/// The window multisamples as the anti-aliasing of the quality level the game starts at asks (the
/// content's levels; a malformed levels file is the render module's to report).
static WindowOptions WindowForStartLevel() {
    WindowOptions window;
    std::string error;
    if (!QualitySettings::LoadFromContent(ContentLibrary::Get().root(), error)) return window;
    const auto& levels = QualitySettings::levels();
    const int level = QualitySettings::GetQualityLevel();
    // A level outside the loaded list leaves the window's default sample count.
    if (level >= 0 && level < static_cast<int>(levels.size()))
        window.samples = levels[static_cast<size_t>(level)].antiAliasing;
    return window;
}

int RunWindowed(const RunOptions& options) {
    if (!ClaimDataFolder(options, true)) return 1;
    OpenLogFile();
    Engine engine;
    SetUpServices(options);
    Services::Get().UseDesktop();
    Random::InitState(options.seed);
    ContentLibrary::Get().SetRoot(options.content);
    StartupWrites startup(options.scene);
    ChooseQualityLevel(options);
    std::string error;
    // Must follow ChooseQualityLevel, because the sample count is passed in when the window is
    // created and comes from the current level.
    auto gl = GlRenderer::Create(WindowForStartLevel(), error);
    if (!gl) {
        std::fprintf(stderr, "courtside: %s (use --headless to run without a window)\n", error.c_str());
        return 1;
    }
    // The module is handed over ready-made with the window's renderer, where the headless run just
    // fetches one.
    engine.AddModule(std::make_unique<RenderModule>(std::move(gl)));
    if (!engine.fatalError().empty()) {
        std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
        return 2;
    }
    engine.GetModule<InputModule>();  // pumps the window's events
    engine.GetModule<AudioModule>().UseSoundDevice();
    if (!LoadStartScene(options)) return 2;
    // A screenshot or a frame count makes the run repeatable: fixed 1/60 s frames.
    // --frames 0 without a screenshot runs until the window is closed.
    const bool fixedFrames = (options.framesGiven && options.frames > 0) || !options.screenshot.empty();
    const int frames = options.frames > 0 ? options.frames : 1;
    constexpr float kFrameDelta = 1.0f / 60.0f;
    if (!fixedFrames) Time::UseWallClock();  // the online clock reads the moment a message leaves or arrives
    // Read after loading, so the time spent on the scene does not show up as one huge first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    for (int f = 0; !Application::isQuitting(); ++f) {
        // Asked for ahead of the last step, so that this step's picture is the one written: with
        // 60 frames that is f = 59.
        if (fixedFrames && f == frames - 1 && !options.screenshot.empty())
            RenderModule::Get().RequestScreenshot(options.screenshot);
        Uint64 now = SDL_GetPerformanceCounter();
        // The ticks are subtracted as integers before the conversion, because a large counter
        // value held in a float would lose the small difference between two frames. At 1,000,000
        // ticks a second, 16,667 ticks give about 0.0167 s.
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        engine.Step(fixedFrames ? kFrameDelta : dt);
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "courtside: %s\n", engine.fatalError().c_str());
            return 2;
        }
        startup.AfterFrame();
        TakeQuitRequest();
        if (fixedFrames && f + 1 >= frames) break;
    }
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace cs
