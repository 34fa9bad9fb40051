// The crawler's interruption: the app's own quit wherever the game stands, then a new start on the
// same data folder, judged on what the store holds and what the new start shows of it.
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "platform/core/Application.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "support/Crawler.h"
#include "ui/CoinUI.h"
#include "ui/NumberText.h"

namespace cs::test {
namespace {

inline constexpr const char* kStoreHoldsTheGame = "the store holds what the game earned";
inline constexpr const char* kStartShowsTheStore = "the next start shows what the store holds";

/// The player's standing as saved: coins, level, the level bar's fill, the team-match series.
struct Standing {
    int coins = 0, level = 0, progress = 0;
    std::vector<int> series;
    bool operator==(const Standing&) const = default;
    std::string Text() const {
        std::string out = std::to_string(coins) + " coins, level " + std::to_string(level) + " at " +
                          std::to_string(progress) + "%, series";
        for (int match : series) out += " " + std::to_string(match);
        return out;
    }
};

/// newPlayerCoins: the balance a player starts with, which is not saved until it changes.
Standing Saved(int newPlayerCoins) {
    return {CloudPrefs::GetIntX("Currency", newPlayerCoins), CloudPrefs::GetIntX("CurrentLevel", 1),
            CloudPrefs::GetIntX("LevelProgress", 0), CloudPrefs::GetIntArray("TeamMatchRecord")};
}

/// What the title's counter shows, and what it should for the standing.
std::string CounterText() {
    CoinUI* counter = OptionalSingleton<CoinUI>();
    if (!counter || !counter->textMesh || !counter->levelNum) return "no coin counter";
    return counter->textMesh->text() + " / " + counter->levelNum->text();
}
std::string ShownFor(const Standing& s) { return NumberText::N0(s.coins) + " / LEVEL " + NumberText::N0(s.level); }

}  // namespace

bool Crawler::QuitAndStartAgain() {
    path_.push_back("the app quits, then starts again");
    // What the game holds now: its saved standing and its true balance.
    int balance = -1, newPlayerCoins = 0;
    world_->In([&] {
        if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>()) {
            balance = coins->Amount();
            newPlayerCoins = coins->defaultAmount;
        }
    });
    const Standing held = world_->In([&] { return Saved(newPlayerCoins); });
    world_->In([] { Application::Quit(); });
    world_->Step();
    world_->In([&] { world_->engine().SendApplicationQuit(); });
    Close();
    sandbox_->Restart();  // the store closed as a quit closes it: read again from its files

    const Standing stored = Saved(newPlayerCoins);
    Checked(kStoreHoldsTheGame);
    if (stored != held) Fail(kStoreHoldsTheGame, "the game held " + held.Text() + ", the store holds " + stored.Text());
    if (balance >= 0 && stored.coins != balance)
        Fail(kStoreHoldsTheGame, "the balance was " + std::to_string(balance) + " coins, the store holds " + std::to_string(stored.coins));

    const bool tutorial = CloudPrefs::GetInt("FinishedTutorial", 0) == 0;
    if (!Start(tutorial)) return false;
    if (tutorial) return true;  // the tutorial first: the title shows later
    // The counter counts up to the balance as the title comes in.
    world_->StepUntil([&] { return CounterText() == ShownFor(stored); }, 5.0f);
    Checked(kStartShowsTheStore);
    if (const std::string shown = world_->In(CounterText); shown != ShownFor(stored))
        Fail(kStartShowsTheStore, "the title shows " + shown + ", the store holds " + stored.Text());
    if (const Standing now = world_->In([&] { return Saved(newPlayerCoins); }); now != stored)
        Fail(kStartShowsTheStore, "the start changed the store from " + stored.Text() + " to " + now.Text());
    return true;
}

}  // namespace cs::test
