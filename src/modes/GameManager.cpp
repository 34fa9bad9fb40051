#include "modes/GameManager.h"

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

void GameManager::GiveCoins(int amount) { GameState::i()->CoinsEarned += amount; }

bool GameManager::ModeUsesScore() {
    return HotspotsGame() || ArcadeGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesClock() {
    return GameState::i()->GameType == GameType::Arcade || HotspotsGame() || AroundTheWorldGame() || ShootoutGame();
}

bool GameManager::ModeUsesShotClock() { return GameState::i()->GameType == GameType::Arcade; }

}  // namespace cs
