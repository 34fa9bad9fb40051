#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modes/GameType.h"

namespace cs {

/// What the command line asks for.
struct RunOptions {
    bool headless = false;
    std::string scene = "Start";
    int frames = 60;            ///< headless: frames to step (window: 0 = until closed)
    bool framesGiven = false;
    uint32_t seed = 1;
    std::string content = "content";
    bool contentGiven = false;   ///< --content was on the command line
    bool help = false;           ///< --help: print the usage and exit 0
    std::string screenshot;
    std::string dataFolder;      ///< --data: where preferences, scores and logs live ("" = the default)
    std::string roomHost;        ///< --rooms: the room server's address ("" = this machine)
    uint16_t roomPort = 0;       ///< --rooms HOST:PORT (0 = the default port)
    bool hostRooms = false;      ///< --host-rooms: run the room server inside this game
    bool gameGiven = false;      ///< --game: play whole games headless
    GameType game = GameType::Arcade;
    int games = 1;               ///< --games: how many
    bool reportMemory = false;   ///< --rss: each game's resident memory on stderr (the soak reads it)
    int quality = -1;            ///< --quality: the quality level (-1: the last run's, else the content's default)
};

/// The preference that keeps the quality level chosen with --quality for later runs.
inline constexpr const char* kQualityLevelKey = "QualityLevel";

/// The types a headless run can play to an end: their rules end them (or, for the types without an
/// end of their own, the runner retries after a fixed time of play, as a player would).
bool PlayableHeadless(GameType type);

/// The data folder (with the nav mesh cache in it), and the room server the game meets others through (hosted here when asked);
/// call with the world current.
void SetUpServices(const RunOptions& options);

/// How a run treats the quality level kept in the data folder.
enum class KeptQuality {
    ReadAndKeep,  ///< a player's run: --quality is kept for later runs, else the kept level is used
    Ignore,       ///< a `--game` run: --quality or the content's default, the data folder left alone
};

/// Moves the current world to the quality level the run asks for: --quality, else (when kept levels
/// are read) the one a run before kept, else the content's default (call with the content root set).
void ChooseQualityLevel(const RunOptions& options, KeptQuality kept = KeptQuality::ReadAndKeep);

/// Holds the data folder for this process (a lock on DATA/courtside.lock that the system drops when
/// the process ends); false with a message when another running copy of the game holds it, or when
/// the lock cannot be taken at all (a file system without locks, a failing disk).
bool LockDataFolder(std::string& error);

/// A headless run takes SIGTERM and SIGINT as a window takes its close: as the quit request of the
/// frame after (TakeQuitSignal). A second one ends the process at once.
void CatchQuitSignals();
/// Turns a SIGTERM or SIGINT caught since CatchQuitSignals into the world's quit request.
void TakeQuitSignal();

/// Parses argv; on a bad argument fills error and returns nothing.
std::optional<RunOptions> ParseArguments(const std::vector<std::string>& args, std::string& error);

/// The content folder: --content, else $COURTSIDE_CONTENT, else ../share/courtside/content beside
/// the installed program, else "content" (a build tree run from the source folder).
std::string ResolveContentFolder(const RunOptions& options, const char* environment, const std::string& programPath);

/// Loads the scene and steps the frames at 1/60 s with the null backends. Returns the exit code:
/// 0, or 2 with one message on stderr for a missing or malformed content file.
int RunHeadless(const RunOptions& options);

/// Opens the window and shows the scene through its cameras until the window closes, or for
/// --frames fixed frames (writing --screenshot after the last one). Exit code 1 without a display.
int RunWindowed(const RunOptions& options);

extern const char* const kUsage;

}  // namespace cs
