#pragma once
// Points the preference store at a fresh folder for one test.
#include "foundation/CloudPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace cs::test {

class PrefsSandbox {
public:
    PrefsSandbox() { PlayerPrefs::SetDataFolder(folder_.path()); }
    ~PrefsSandbox() {
        PlayerPrefs::Close();
        CloudPrefs::SetSalt(CloudPrefs::kDefaultSalt);
    }
    /// Closes the store as a quit would; the next access reopens it.
    void Restart() { PlayerPrefs::Close(); }

private:
    TempFolder folder_;
};

}  // namespace cs::test
