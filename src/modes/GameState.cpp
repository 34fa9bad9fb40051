/*
 * Keeps one shared record of the running game and answers which mode is on. The static mode tests
 * read the type through i(), so even asking can create the record. While it is enabled, every
 * scene load runs Reset, so players must be added and NewGame called after the load, or that setup
 * is undone.
 */
#include "modes/GameState.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(GameState)

const char* GameTypeName(GameType type) {
    for (const auto& v : EnumNames<GameType>::values)
        if (v.value == type) return v.name;
    return "";
}

const char* EndGameTypeName(EndGameType type) {
    for (const auto& v : EnumNames<EndGameType>::values)
        if (v.value == type) return v.name;
    return "";
}

// Relies on the values running from 0 without gaps and on Challenge being last: 9 passes, -1 and
// 10 fail. A type added after Challenge needs this bound moved.
bool IsKnownGameType(int value) { return value >= 0 && value <= static_cast<int>(GameType::Challenge); }

GameState* GameState::i() {
    if (GameState* live = instance.get()) return live;
    // A record found here is only cached; DontDestroyOnLoad is applied just to one made below.
    if (GameState* found = ::cs::FindObjectOfType<GameState>()) {
        instance = found;
        return found;
    }
    GameObject* go = GameObject::Create("GameState");
    DontDestroyOnLoad(go);
    GameState* made = go->AddComponent<GameState>();
    instance = made;
    return made;
}

void GameState::OnEnable() {
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) { Reset(); });
}

void GameState::OnDisable() { sceneLoaded_.Reset(); }

// The list keeps call order, so the main player comes first only when added first. Adding a player
// twice lists it twice.
void GameState::AddPlayer(Ref<cs::Player> s, bool isMain) {
    if (isMain) Player = s;
    Players.push_back(s);
}

void GameState::RemovePlayer(Ref<cs::Player> p) {
    auto it = std::find(Players.begin(), Players.end(), p);
    if (it != Players.end()) Players.erase(it);
}

void GameState::ClearPlayers() {
    // Only the main player's object is destroyed; the others just leave the list.
    if (cs::Player* main = Player.get()) Destroy(main->gameObject());
    Players.clear();
}

void GameState::Reset() {
    GameActive = false;
    CurrentState = State::NotPlaying;
    ClearPlayers();
    CoinsEarned = 0;
}

void GameState::NewGame(cs::GameType gt) {
    GameType = gt;
    CurrentState = State::Playing;
}

void GameState::EndGame() {
    GameActive = false;
    CurrentState = State::EndGame;
}

bool GameState::ArcadeGame() {
    cs::GameType t = Current();
    return t == cs::GameType::Arcade || t == cs::GameType::ArcadeOneOnOne;
}
// Not the opposite of MultiplayerGame: Tutorial, for one, is false in both.
bool GameState::SingleplayerGame() {
    cs::GameType t = Current();
    return t == cs::GameType::Arcade || t == cs::GameType::Hotspots || t == cs::GameType::Practice;
}
bool GameState::MultiplayerGame() {
    cs::GameType t = Current();
    return t == cs::GameType::HotspotsMP || t == cs::GameType::AroundTheWorldMP || t == cs::GameType::ShootoutMP;
}
bool GameState::HotspotsGame() {
    cs::GameType t = Current();
    return t == cs::GameType::Hotspots || t == cs::GameType::HotspotsMP;
}
bool GameState::HorseGame() { return Current() == cs::GameType::HorseMP; }
bool GameState::AroundTheWorldGame() { return Current() == cs::GameType::AroundTheWorldMP; }
bool GameState::ShootoutGame() { return Current() == cs::GameType::ShootoutMP; }
bool GameState::ChallengeGame() { return Current() == cs::GameType::Challenge; }
bool GameState::TutorialGame() { return Current() == cs::GameType::Tutorial; }
bool GameState::PracticeGame() { return Current() == cs::GameType::Practice; }

}  // namespace cs
