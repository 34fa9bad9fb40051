#include "support/CrawlProfiles.h"

#include <filesystem>

#include "foundation/PrefsSandbox.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "modes/TeamMatchManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "players/CharacterManager.h"
#include "simulation/OptionalSingleton.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"

namespace cs::test {

namespace {

constexpr const char* kStoreFiles[] = {"", "-wal", "-shm"};

void CopyStore(const std::string& from, const std::string& to) {
    std::error_code ignored;
    for (const char* suffix : kStoreFiles)
        std::filesystem::copy_file(from + suffix, to + suffix, std::filesystem::copy_options::overwrite_existing, ignored);
}

/// What the profile's player has done, done in the game; the seconds the game then runs to save it.
float Make(CrawlProfile profile) {
    switch (profile) {
        case CrawlProfile::Fresh: break;
        case CrawlProfile::Rich:
            if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>()) coins->Give(1000000);
            break;
        case CrawlProfile::LevelUpNext:
            // The level screen saves the bar once it has filled (0.1 a second).
            if (LevelingScreen* level = OptionalSingleton<LevelingScreen>()) level->Show(0.97f);
            return 12.0f;
        case CrawlProfile::MidSeries:
            if (TeamMatchManager* series = OptionalSingleton<TeamMatchManager>())
                for (bool won : {true, false, true, true}) series->LogMatch(won);
            break;
        case CrawlProfile::AllUnlocked:
            if (CharacterManager* c = OptionalSingleton<CharacterManager>()) {
                for (const auto& t : c->teams) c->UnlockTeam(t.id);
                for (const auto& t : c->shoes) c->UnlockShoes(t.id);
                for (const auto& t : c->balls) c->UnlockBall(t.id);
                for (const auto& t : c->dunks) c->UnlockDunk(t.id);
            }
            break;
    }
    return 0.5f;
}

}  // namespace

std::string ProfileName(CrawlProfile profile) {
    switch (profile) {
        case CrawlProfile::Fresh: return "fresh";
        case CrawlProfile::Rich: return "rich";
        case CrawlProfile::LevelUpNext: return "one game short of a level-up";
        case CrawlProfile::MidSeries: return "mid team-match series";
        case CrawlProfile::AllUnlocked: return "everything unlocked";
    }
    return {};
}

void SaveProfile(CrawlProfile profile, uint32_t seed, const std::string& folder) {
    if (profile == CrawlProfile::Fresh) return;
    PrefsSandbox sandbox;
    {
        TestWorld builder(ContentDir(), seed);
        if (!OpenTitleScene(builder)) return;
        const float run = builder.In([&] { return Make(profile); });
        builder.StepSeconds(run);
    }
    PlayerPrefs::Close();
    CopyStore(PlayerPrefs::FilePath(), folder + "/saved");
}

void RestoreProfile(const std::string& folder) { CopyStore(folder + "/saved", PlayerPrefs::FilePath()); }

}  // namespace cs::test
