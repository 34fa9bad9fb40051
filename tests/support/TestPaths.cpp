#include "TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace cs::test {
namespace {

/// Every test process, and every copy of the game it starts, keeps its saved data in a folder of its
/// own rather than the user's: tests running side by side never share a data folder (a running game
/// holds a lock on its own), and no test leaves progress behind. A test that names a folder, or sets
/// XDG_DATA_HOME itself, still gets that one.
struct OwnDataHome {
    std::string folder;
    OwnDataHome() {
        char name[] = "/tmp/cs-test-data-XXXXXX";
        if (!mkdtemp(name)) return;
        folder = name;
        setenv("XDG_DATA_HOME", name, 1);
    }
    ~OwnDataHome() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};
OwnDataHome ownDataHome;

}  // namespace

std::string FixturesDir() { return CS_TEST_FIXTURES; }
std::string ContentDir() { return CS_CONTENT_DIR; }
std::vector<std::string> CourtDressingScenes() {
    std::vector<std::string> scenes;
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/scenes")) {
        std::string scene = e.path().stem().string();
        if (scene.rfind("Court-", 0) == 0) scenes.push_back(std::move(scene));
    }
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}
std::string AppPath() { return CS_APP_PATH; }
std::string RoomsPath() { return CS_ROOMS_PATH; }
#ifdef CS_KILL_AT_WRITE_PATH
std::string KillAtWritePath() { return CS_KILL_AT_WRITE_PATH; }
std::string FailFlockPath() { return CS_FAIL_FLOCK_PATH; }
#else
// Programs outside the test tree have no use for them.
std::string KillAtWritePath() { return {}; }
std::string FailFlockPath() { return {}; }
#endif
std::string GalleryDefaultDir() { return CS_GALLERY_DEFAULT; }

}  // namespace cs::test
