#include "modes/GameManager.h"

#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "players/CharacterManager.h"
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

float GameManager::LevelForScore(int score) {
    const float base = HotspotsGame() ? 0.5f * 0.0025f * static_cast<float>(score) : 0.2f;
    LevelingScreen* level = LevelingScreen::i();
    CharacterManager* catalogue = CharacterManager::i();
    const float at = static_cast<float>(level ? level->CurrentLevel() : 1) / 20.0f;
    const float difficulty = catalogue ? catalogue->levelingDifficultyCurve.Evaluate(at) : 1.0f;
    return Mathf::Clamp01(base * difficulty);
}

}  // namespace cs
