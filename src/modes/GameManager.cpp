#include "modes/GameManager.h"

#include "menus/CurrencyManager.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GameManager)

void GameManager::Describe(Fields<GameManager>& f) {
    f.Add("practicePrefabs", &GameManager::practicePrefabs)
        .Add("arcadeGameLength", &GameManager::arcadeGameLength)
        .Add("difficulty", &GameManager::difficulty);
}

GameManager* GameManager::Current() {
    if (GameManager* cached = instance.get()) return cached;
    return Exists() ? i() : nullptr;
}

// Practice pays at once; every other game pays what was picked up at its end.
void GameManager::GiveCoins(int amount) {
    if (PracticeGame()) {
        if (CurrencyManager::Exists())
            if (CurrencyManager* currency = CurrencyManager::i()) currency->Give(amount);
        return;
    }
    GameState::i()->CoinsEarned += amount;
}

bool GameManager::ModeUsesScore() {
    return HotspotsGame() || ArcadeGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesClock() {
    return GameState::i()->GameType == GameType::Arcade || HotspotsGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesShotClock() { return GameState::i()->GameType == GameType::Arcade; }

}  // namespace cs
