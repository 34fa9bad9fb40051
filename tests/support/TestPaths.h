#pragma once
// Where the tests find the source tree's folders and the built game. They are compiled into one
// file of the support library only, so the other test files do not depend on the checkout's path.
#include <string>
#include <vector>

namespace cs::test {

/// Folder of small fixture scenes and templates (tests/fixtures).
std::string FixturesDir();
/// The game's own content folder.
std::string ContentDir();
/// The team dressings' scenes the game ships ("Court-..."), by name.
std::vector<std::string> CourtDressingScenes();
/// The built game binary.
std::string AppPath();
/// The built room server program.
std::string RoomsPath();
/// The library a copy of the game is started with (LD_PRELOAD) to be killed at a chosen write of
/// its preference store (tests/support/preload/KillAtWrite.cpp).
std::string KillAtWritePath();
/// The library a copy of the game is started with (LD_PRELOAD) to have its lock of the data folder
/// fail with a chosen error (tests/support/preload/FailFlock.cpp).
std::string FailFlockPath();
/// The build's own gallery folder, used when no gallery folder is named in the environment.
std::string GalleryDefaultDir();

}  // namespace cs::test
