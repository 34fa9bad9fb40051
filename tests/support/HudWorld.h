#pragma once
// The real court with the in-game HUD: "Court Base" and "Court-1000", the kept interface managers
// (UI manager, flying texts, the arena lighting) the start scene would spawn, and the HUD template in
// the court scene.
#include "modes/GameState.h"
#include "platform/content/ContentLibrary.h"
#include "players/Player.h"
#include "support/CourtWorld.h"

namespace cs::test {

class HudWorld : public CourtWorld {
public:
    explicit HudWorld(uint32_t seed = 1) : CourtWorld(seed) {
        for (const char* name : {"UIManager", "FlyingTextManager", "LightManager"}) {
            GameObject* made = Instantiate(ContentLibrary::Get().LoadTemplate(name));
            made->SetName(name);
            DontDestroyOnLoad(made);
        }
        hud_ = Instantiate(ContentLibrary::Get().LoadTemplate("HUD"));
        Instantiate(ContentLibrary::Get().LoadTemplate("Controls"));
        Step();
    }
    GameObject* hud() const { return hud_; }

    /// A new game of the type with the main player (team 0) and an opponent on the court.
    Player* StartGame(GameType type) {
        GameState::i()->NewGame(type);
        Player* main = SpawnPlayer({10, 0, 0}, 0, true);
        if (main) main->SetTeamNum(0);
        if (Player* other = SpawnPlayer({-10, 0, 0}, 1, false, 1001)) other->SetTeamNum(1);
        Step();
        return main;
    }

private:
    GameObject* hud_ = nullptr;
};

}  // namespace cs::test
