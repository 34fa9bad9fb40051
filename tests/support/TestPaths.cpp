#include "TestPaths.h"

namespace cs::test {

std::string FixturesDir() { return CS_TEST_FIXTURES; }
std::string ContentDir() { return CS_CONTENT_DIR; }
std::string AppPath() { return CS_APP_PATH; }
std::string RoomsPath() { return CS_ROOMS_PATH; }
std::string GalleryDefaultDir() { return CS_GALLERY_DEFAULT; }

}  // namespace cs::test
