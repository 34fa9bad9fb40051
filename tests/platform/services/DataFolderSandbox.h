#pragma once
// Points the data folder (preferences and everything the services keep) at a fresh temporary
// folder for one test, and back afterwards.
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace cs::test {

class DataFolderSandbox {
public:
    DataFolderSandbox() : previous_(PlayerPrefs::DataFolder()) { PlayerPrefs::SetDataFolder(folder_.path()); }
    ~DataFolderSandbox() { PlayerPrefs::SetDataFolder(previous_); }
    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string previous_;
};

}  // namespace cs::test
