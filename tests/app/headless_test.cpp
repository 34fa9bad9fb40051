// The courtside program run from the command line: exit codes, its one-line errors and a first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ShellCommand.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// Runs the program (after a shell prefix such as environment settings) and collects what it writes
/// on stderr (or on stdout when asked).
CommandResult RunGame(const std::string& args, bool readStdout = false, const std::string& prefix = "") {
    return RunShellCommand(prefix + " " + AppPath() + " " + args + (readStdout ? " 2>/dev/null" : " 2>&1 >/dev/null"));
}

TEST(Headless, RunsAGoodSceneAndExitsZero) {
    CommandResult r = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 30 --seed 7");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(Headless, BadInputExitsTwoWithOneMessage) {
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"--headless --bogus", "unknown argument '--bogus'"},
        {"--headless --frames ten", "--frames needs a count of frames"},
        {"--headless --scene", "missing value after --scene"},
        {"--headless --data", "missing value after --data"},
        {"--headless --rooms example.org:99999", "--rooms needs HOST or HOST:PORT"},
        {"--headless --rooms :7777", "--rooms needs HOST or HOST:PORT"},
        {"--headless --content " + FixturesDir() + " --scene NoSuchScene", "scenes/NoSuchScene.json: /: no such file"},
        {"--headless --content " + FixturesDir() + " --scene bad/LayerText",
         "bad/LayerText.json: /objects/0/layer: expected an integer, found a string"},
        {"--headless --game Bogus", "--game needs a game type"},
        {"--game Arcade", "--game plays headless only"},
        {"--headless --game Challenge", "--game Challenge: these games have no end to play to yet"},
        {"--headless --game Arcade --games 0", "--games needs a count of games from 1"},
        {"--headless --quality 6", "--quality needs a level from 0 to 5, not '6'"},
        {"--headless --quality high", "--quality needs a level from 0 to 5, not 'high'"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << " said: " << r.out;
    }
}

/// Starts the game with these arguments in a child process that ends with the test (as user nobody
/// when asked, through setpriv), with the environment's variables and these NAME=VALUE ones.
pid_t StartGame(const std::vector<std::string>& args, bool asNobody = false,
                const std::vector<std::string>& environment = {}) {
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& v : environment) putenv(strdup(v.c_str()));
    std::vector<std::string> copy;
    if (asNobody) copy = {"--reuid=65534", "--regid=65534", "--clear-groups", AppPath()};
    copy.insert(copy.end(), args.begin(), args.end());
    std::string program = asNobody ? "/usr/bin/setpriv" : AppPath();
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
}

/// True once something holds the lock on path (tried without waiting, every 20 ms, for 60 s at most).
bool HeldByAnother(const std::string& path) {
    for (int tries = 0; tries < 3000; ++tries) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a lock holds on a file opened to read
        const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) close(fd);
        if (held) return true;
        usleep(20000);
    }
    return false;
}

TEST(Headless, ADataFolderInUseByAnotherRunningCopyIsRefusedUntilThatCopyEnds) {
    TempFolder data;
    const std::string plain = "--headless --content " + FixturesDir() + " --scene Plain --data " + data.path();
    // The first copy steps frames for as long as the test lets it.
    const pid_t first = StartGame({"--headless", "--content", FixturesDir(), "--scene", "Plain", "--frames",
                                   "1000000000", "--data", data.path()});
    ASSERT_GT(first, 0);
    const bool held = HeldByAnother(data.path() + "/courtside.lock");
    for (const std::string& second : {plain + " --frames 10", "--headless --game Hotspots --data " + data.path()}) {
        SCOPED_TRACE(second);
        const CommandResult r = RunGame(second);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find("courtside: the data folder " + data.path() +
                             "/ is in use by another running copy of the game (give each copy its own with --data DIR)"),
                  std::string::npos)
            << r.out;
    }
    kill(first, SIGKILL);  // a copy that dies still lets go of its folder
    waitpid(first, nullptr, 0);
    EXPECT_TRUE(held);
    const CommandResult after = RunGame(plain + " --frames 10");
    EXPECT_EQ(after.code, 0) << after.out;
}

// The lock itself failing: a call a signal interrupted is made again and the lock held; any other
// error (a file system without locks, a failing disk) stops the copy as a held lock does, with the
// lock file and the error named, before it writes anything.
TEST(Headless, AnInterruptedLockIsTakenAgainAndAnyOtherFailureStopsTheCopyNamingTheFileAndError) {
    const std::string preload = "LD_PRELOAD=" + FailFlockPath();
    const std::string asan = std::string("ASAN_OPTIONS=") + (std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") + std::string(":") : "") +
                             "verify_asan_link_order=0";
    for (const char* error : {"ENOLCK", "EIO"}) {
        SCOPED_TRACE(error);
        TempFolder data;
        const CommandResult r = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 10 --data " +
                                            data.path(),
                                        false, preload + " " + asan + " CS_FLOCK_ERROR=" + error);
        EXPECT_EQ(r.code, 1) << r.out;
        const std::string reason = std::strerror(std::string(error) == "EIO" ? EIO : ENOLCK);
        EXPECT_NE(r.out.find("courtside: the data folder " + data.path() + "/ cannot be locked against other running copies: " +
                             data.path() + "/courtside.lock cannot be locked (" + reason +
                             ") (give this copy another folder with --data DIR)"),
                  std::string::npos)
            << r.out;
        EXPECT_FALSE(std::filesystem::exists(data.path() + "/prefs.db")) << "the refused copy wrote nothing";
    }
    TempFolder data;
    const pid_t interrupted = StartGame({"--headless", "--content", FixturesDir(), "--scene", "Plain", "--frames",
                                         "1000000000", "--data", data.path()},
                                        false, {preload, asan, "CS_FLOCK_ERROR=EINTR", "CS_FLOCK_FAILS=3"});
    ASSERT_GT(interrupted, 0);
    EXPECT_TRUE(HeldByAnother(data.path() + "/courtside.lock")) << "taken at the fourth try";
    const CommandResult second = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 10 --data " + data.path());
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_NE(second.out.find("is in use by another running copy of the game"), std::string::npos) << second.out;
    kill(interrupted, SIGKILL);
    waitpid(interrupted, nullptr, 0);
}

// Whatever stands at the lock file's name, the lock is taken or the copy refuses to run: a link
// (dangling, or a loop) makes way for a file of the game's own, a file this user may only read is
// locked read-only, and a folder or a file this user may not read stops the copy with a line naming it.
// Run as root, the files of "another user" are root's and the game runs as nobody.
TEST(Headless, ALockFileThatCannotBeUsedAsItStandsIsReplacedOrTheCopyRefusesNamingIt) {
    const bool root = getuid() == 0;
    if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as another user";
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& lock)> make;
        const char* refusal;  ///< what the line says about the file, or null when the copy runs locked
    };
    const auto file = [](const std::string& lock, fs::perms mode) {
        std::ofstream(lock) << "";
        fs::permissions(lock, mode);
    };
    const Case cases[] = {
        {"a folder", [](const std::string& lock) { fs::create_directory(lock); }, "is a folder"},
        {"a dangling link", [](const std::string& lock) { fs::create_symlink(lock + ".gone", lock); }, nullptr},
        {"a link to itself", [](const std::string& lock) { fs::create_symlink(lock, lock); }, nullptr},
        {"another user's file it may only read",
         [&](const std::string& lock) { file(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
         nullptr},
        {"another user's file it may not read", [&](const std::string& lock) { file(lock, fs::perms::none); },
         "cannot be read (permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        fs::permissions(data.path(), fs::perms::all);  // nobody makes the stores there too
        const std::string lock = data.path() + "/courtside.lock";
        c.make(lock);
        const std::vector<std::string> args = {"--headless", "--content", FixturesDir(), "--scene", "Plain",
                                               "--data", data.path()};
        if (c.refusal) {
            const CommandResult said = RunShellCommand((root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                                                       AppPath() + " --headless --content " + FixturesDir() +
                                                       " --scene Plain --frames 10 --data " + data.path() + " 2>&1 >/dev/null");
            EXPECT_EQ(said.code, 1) << said.out;
            EXPECT_NE(said.out.find("courtside: the data folder " + data.path() + "/ cannot be locked against other running copies: " +
                                    lock + " " + c.refusal + " (remove it, or give this copy another folder with --data DIR)"),
                      std::string::npos)
                << said.out;
            EXPECT_FALSE(fs::exists(data.path() + "/prefs.db")) << "the refused copy wrote nothing";
            continue;
        }
        std::vector<std::string> run = args;
        run.insert(run.end(), {"--frames", "1000000000"});
        const pid_t first = StartGame(run, root);
        ASSERT_GT(first, 0);
        EXPECT_TRUE(HeldByAnother(lock));
        const CommandResult second = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 10 --data " + data.path());
        EXPECT_EQ(second.code, 1) << second.out;
        EXPECT_NE(second.out.find("is in use by another running copy of the game"), std::string::npos) << second.out;
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
        EXPECT_FALSE(fs::exists(lock + ".gone")) << "a link's target is never made";
    }
}

TEST(FirstRun, ABrokenOrMissingContentFileStopsWithOneLine) {
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"--content " + FixturesDir() + " --scene bad/NotJson", "bad/NotJson.json: /: not valid JSON"},
        {"--content " + FixturesDir() + " --scene bad/MissingTexture",
         "bad/MissingTexture.json: /objects/0/components/1/materials/0: "},
        {"--content " + FixturesDir() + " --scene bad/MissingTexture", "textures/Nowhere.png: cannot read the image"},
        {"--content /nonexistent", "/nonexistent/scenes/Start.json: /: no such file"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunGame("--headless --frames 2 " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out.rfind("courtside: ", 0), 0u) << c.args << " said: " << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << " said: " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << " said: " << r.out;
    }
}

TEST(FirstRun, HelpListsEveryFlagAndExitsZero) {
    CommandResult r = RunGame("--help", true);
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--content", "--screenshot", "--data",
                             "--rooms", "--host-rooms", "--quality", "--help"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag << " missing from: " << r.out;
    EXPECT_EQ(RunGame("--help").out, "") << "help goes to stdout only";
}

TEST(FirstRun, MakesTheDataFolderWithItsParents) {
    TempFolder home;
    struct Case {
        std::string prefix, flag, folder;
    } cases[] = {
        {"", "--data " + home.path() + "/new/courtside", home.path() + "/new/courtside"},
        {"XDG_DATA_HOME=" + home.path() + "/xdg/share", "", home.path() + "/xdg/share/courtside"},
        {"env -u XDG_DATA_HOME HOME=" + home.path() + "/home", "", home.path() + "/home/.local/share/courtside"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 2 " + c.flag, false,
                           c.prefix);
        EXPECT_EQ(r.code, 0) << c.prefix << c.flag << ": " << r.out;
        EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.prefix << c.flag;
    }
}

/// The shell prefix of a windowed run on a virtual X server (one at a time), whose sound libraries
/// find no device. In sanitizer builds the GL driver's process-lifetime allocations are not the
/// game's leaks (as in the GL test wrappers).
std::string OnVirtualDisplay() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string lock = std::string(tmp ? tmp : "/tmp") + "/courtside-xvfb.lock";
    return "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 "
           "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=/nonexistent AUDIODEV=/dev/null flock -o " +
           lock + " xvfb-run -a -s '-screen 0 1280x720x24'";
}

// A windowed run whose sound libraries find no device: OpenAL Soft tries ALSA, whose configuration
// is missing, so both would have their say on stderr.
TEST(FirstRun, WithoutASoundDeviceAWindowedRunWarnsInOneLine) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    TempFolder data;
    CommandResult r = RunGame("--frames 30 --scene Start --data " + data.path(), false, OnVirtualDisplay());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> aboutSound;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        for (const char* word : {"ALSA", "alsa", "AL lib", "OpenAL", "pulse", "Pulse", "sound", "Sound"})
            if (line.find(word) != std::string::npos) {
                aboutSound.push_back(line);
                break;
            }
    EXPECT_EQ(aboutSound, std::vector<std::string>{"warning: Sound is off: no sound device"}) << r.out;
}

// What stands at the log's or the analytics' name and is no regular file would be opened to append
// to: a FIFO without a reader would hold the start for good. It is moved aside with a line, and the
// game starts with a new file. The log is kept by windowed runs only.
TEST(FirstRun, AFifoOrAFolderAtTheLogsOrTheAnalyticsNameIsMovedAsideAndTheGameStarts) {
    struct Case {
        const char* name;
        bool fifo;
        bool windowed;
        const char* file;  ///< how the line names it
    };
    const bool display = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    for (const Case& c : {Case{"analytics.jsonl", true, false, "Analytics file "}, Case{"analytics.jsonl", false, false, "Analytics file "},
                          Case{"courtside.log", true, true, "Log file "}}) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a folder"));
        if (c.windowed && !display) continue;
        TempFolder data;
        const std::string path = data.path() + "/" + c.name;
        ASSERT_TRUE(c.fifo ? mkfifo(path.c_str(), 0644) == 0 : std::filesystem::create_directory(path));
        // A start that blocks is stopped after a minute: the test fails, it does not hang.
        const std::string run = "--frames 30 --data " + data.path() + (c.windowed ? " --scene Start" : " --headless --content " + ContentDir());
        const CommandResult r = RunGame(run, false, (c.windowed ? OnVirtualDisplay() : "") + " timeout -s KILL 60");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(std::string(c.file) + path + " was no regular file; moved it to " + path + ".corrupt-1"),
                  std::string::npos)
            << r.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(std::filesystem::status(path + ".corrupt-1").type(),
                  c.fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    }
}

TEST(Headless, TheGamesOwnStartSceneLoads) {
    CommandResult r = RunGame("--headless --content " + ContentDir() + " --frames 5");
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
}  // namespace cs::test
