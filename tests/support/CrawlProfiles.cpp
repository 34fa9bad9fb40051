/*
 * Prepares saved games for the crawl by letting the game itself produce them. SaveProfile opens
 * the title in a throwaway world, Make brings about the profile through the game's own managers,
 * and the world then runs long enough for the change to be saved. The Making that Make returns
 * carries that time and a check of the result. The store's files are then copied to the given
 * folder, from where RestoreProfile puts them back as the current store.
 */
#include "support/CrawlProfiles.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/CloudPrefs.h"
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

// The suffixes SQLite gives a database's write-ahead log and shared memory. They travel with the
// main file, since recent writes may still sit in the log.
constexpr const char* kStoreFiles[] = {"", "-wal", "-shm"};

void CopyStore(const std::string& from, const std::string& to) {
    // Passing an error code keeps copy_file from throwing when a companion file does not exist.
    std::error_code ignored;
    for (const char* suffix : kStoreFiles)
        std::filesystem::copy_file(from + suffix, to + suffix, std::filesystem::copy_options::overwrite_existing, ignored);
}

/// A profile's making: the seconds the game runs after it to save it, and what the store then lacks.
struct Making {
    float seconds = 0.5f;
    // Returns what is missing, in words, or an empty string when the profile is complete. It must
    // be called inside the world that made the profile.
    std::function<std::string()> lacking = [] { return std::string(); };
};

/// The highest level any store item asks for.
int HighestItemLevel(const CharacterManager& c) {
    int level = 1;
    for (const auto& t : c.teams) level = std::max(level, t.level);
    for (const auto& t : c.shoes) level = std::max(level, t.level);
    for (const auto& t : c.balls) level = std::max(level, t.level);
    for (const auto& t : c.dunks) level = std::max(level, t.level);
    return level;
}

/// What every store item costs together.
int EveryPrice(const CharacterManager& c) {
    // Counts items the player already owns as well, so the sum covers buying the whole catalogue.
    int coins = 0;
    for (const auto& t : c.teams) coins += t.cost;
    for (const auto& t : c.shoes) coins += t.cost;
    for (const auto& t : c.balls) coins += t.cost;
    for (const auto& t : c.dunks) coins += t.cost;
    return coins;
}

/// The level screen raises the level by a bar filled past its end: it saves the new level itself.
Making RaiseLevelTo(int level) {
    LevelingScreen* screen = OptionalSingleton<LevelingScreen>();
    if (!screen) return {};
    // For level 12 the screen is set to level 11 with the bar at 0.97; showing a gain of 0.05
    // takes it to 1.02, past full, and the screen moves on to 12.
    screen->currentLevel = std::clamp(level - 1, 1, screen->LevelCap());
    screen->currentSize = 0.97f;
    screen->Show(0.05f);
    return {3.0f, [level] {
                // Reads the stored level and not the screen's, because only what reached the store
                // ends up in the copy.
                return CloudPrefs::GetIntX("CurrentLevel", 1) == level ? std::string() : "level " + std::to_string(level);
            }};
}

std::string CoinsAtLeast(int coins) {
    // At least, not exactly: the player may have held coins before the gift.
    return CloudPrefs::GetIntX("Currency", 0) >= coins ? std::string() : std::to_string(coins) + " coins";
}

/// What the profile's player has done, done in the game.
Making Make(CrawlProfile profile) {
    CharacterManager* c = OptionalSingleton<CharacterManager>();
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    // Nothing can be made without these two, so no time is run and the check names them as
    // missing.
    if (!c || !coins) return {0.0f, [] { return std::string("the catalogue and the coin balance"); }};
    switch (profile) {
        case CrawlProfile::Fresh:
        case CrawlProfile::FirstStart: break;
        case CrawlProfile::Rich:
            coins->Give(1000000);
            return {0.5f, [] { return CoinsAtLeast(1000000); }};
        case CrawlProfile::LevelUpNext:
            // The level screen saves the bar once it has filled (0.1 a second).
            if (LevelingScreen* level = OptionalSingleton<LevelingScreen>()) level->Show(0.97f);
            // Filling 0.97 at 0.1 a second takes 9.7 seconds, so 12 leaves a little over two for
            // the save. The stored progress is in hundredths, hence 97.
            return {12.0f, [] {
                        return CloudPrefs::GetIntX("LevelProgress", 0) >= 97 ? std::string() : std::string("a full bar");
                    }};
        case CrawlProfile::MidSeries:
            // Won, lost, won, won: the check below expects exactly these four matches.
            if (TeamMatchManager* series = OptionalSingleton<TeamMatchManager>())
                for (bool won : {true, false, true, true}) series->LogMatch(won);
            return {0.5f, [] {
                        TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
                        return series && series->GetMatchesPlayed() == 4 ? std::string() : std::string("four matches");
                    }};
        case CrawlProfile::AllUnlocked:
            for (const auto& t : c->teams) c->UnlockTeam(t.id);
            for (const auto& t : c->shoes) c->UnlockShoes(t.id);
            for (const auto& t : c->balls) c->UnlockBall(t.id);
            for (const auto& t : c->dunks) c->UnlockDunk(t.id);
            break;
        case CrawlProfile::RareTeamsWon:
            for (const auto& t : c->teams)
                if (t.rareItem) c->UnlockTeam(t.id);
            // The captured pointer belongs to the builder's world, so this check has to run before
            // that world goes.
            return {0.5f, [c] {
                        for (const auto& t : c->teams)
                            if (t.rareItem && !c->TeamUnlocked(t.id)) return "rare team " + std::to_string(t.id);
                        return std::string();
                    }};
        case CrawlProfile::ItemLevel: {
            const int price = EveryPrice(*c);
            coins->Give(price);
            Making level = RaiseLevelTo(HighestItemLevel(*c));
            // Both changes share the level screen's running time, and the check joins what either
            // of them lacks.
            return {level.seconds, [level, price] { return level.lacking() + CoinsAtLeast(price); }};
        }
        case CrawlProfile::TopLevel:
            if (LevelingScreen* screen = OptionalSingleton<LevelingScreen>()) return RaiseLevelTo(screen->LevelCap());
            break;
    }
    return {};
}

}  // namespace

std::string ProfileName(CrawlProfile profile) {
    switch (profile) {
        case CrawlProfile::Fresh: return "fresh";
        case CrawlProfile::Rich: return "rich";
        case CrawlProfile::LevelUpNext: return "one game short of a level-up";
        case CrawlProfile::MidSeries: return "mid team-match series";
        case CrawlProfile::AllUnlocked: return "everything unlocked";
        case CrawlProfile::RareTeamsWon: return "rare teams won";
        case CrawlProfile::ItemLevel: return "at the highest level an item asks for";
        case CrawlProfile::TopLevel: return "at the top level";
        case CrawlProfile::FirstStart: return "a first start";
    }
    return {};
}

// Returns an empty string on success, else what the profile lacks. The two profiles with nothing
// done return at once and write no copy.
std::string SaveProfile(CrawlProfile profile, uint32_t seed, const std::string& folder) {
    if (profile == CrawlProfile::Fresh || profile == CrawlProfile::FirstStart) return {};
    // Declared outside the builder's block, so it lasts until the store has been copied.
    PrefsSandbox sandbox;
    std::string lacking;
    {
        TestWorld builder(ContentDir(), seed);
        if (!OpenTitleScene(builder)) return "the title";
        const Making making = builder.In([&] { return Make(profile); });
        // The check comes after this run, since it looks at what the game has stored by then.
        builder.StepSeconds(making.seconds);
        lacking = builder.In(making.lacking);
    }
    // The builder is gone by now; closing the store as well means the files are not in use while
    // they are copied.
    PlayerPrefs::Close();
    CopyStore(PlayerPrefs::FilePath(), folder + "/saved");
    return lacking;
}

void RestoreProfile(const std::string& folder) { CopyStore(folder + "/saved", PlayerPrefs::FilePath()); }

}  // namespace cs::test
