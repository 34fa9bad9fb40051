#pragma once
// The real court: "Court Base" with the dressing "Court-1000" loaded beside it, and a sound pool,
// so tests run shots, clocks and props on the game's own content with Bullet.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GlobalManagers.h"
#include "foundation/PrefsSandbox.h"
#include "modes/DailyChallengeManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "modes/TutorialManager.h"
#include "platform/audio/AudioSource.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Holds the preference store apart before the world opens it.
struct CourtPrefs {
    PrefsSandbox sandbox;
};

class CourtWorld : private CourtPrefs, public TestWorld {
public:
    explicit CourtWorld(uint32_t seed = 1) : TestWorld(ContentDir(), seed) {
        // The application-wide managers the start-up root would keep.
        for (const char* name : {"AudioManager", "CharacterManager", "AnimationManager"}) {
            GameObject* made = Instantiate(ContentLibrary::Get().LoadTemplate(name));
            made->SetName(name);
            DontDestroyOnLoad(made);
        }
        sound_ = AudioManager::i();
        // A live root makes the scene's own copy of the application managers remove itself.
        GameObject* root = GameObject::Create("Global Managers");
        root->AddComponent<GlobalManagers>();
        DontDestroyOnLoad(root);
        ok_ = Load("Court Base") && Load("Court-1000", LoadSceneMode::Additive);
        if (ok_) BareCourt();
        Step();
    }
    bool ok() const { return ok_; }

    /// A player of the catalogue standing at the position for a team, added to the game's list.
    Player* SpawnPlayer(const Vector3& at, int team, bool isMain, int characterID = 1000) {
        Player* p = CharacterManager::i()->InstantiatePlayer(characterID);
        if (!p) return nullptr;
        p->transform()->SetPosition(at);
        p->SetTeamNum(team);
        GameState::i()->AddPlayer(p, isMain);
        return p;
    }

    /// Sources of busy pooled sound players whose clip is named name (e.g. "sounds/tick.wav").
    std::vector<AudioSource*> Playing(std::string_view clipName) const {
        std::vector<AudioSource*> out;
        for (const Ref<AudioPlayer>& p : sound_->audioObjects) {
            AudioPlayer* player = p.get();
            if (!player || !player->enabled()) continue;
            AudioSource* s = player->AudioSource();
            if (s && s->clip && s->clip->name().find(clipName) != std::string::npos) out.push_back(s);
        }
        return out;
    }

private:
    /// "Court Base" is also the game's first scene: its game manager would launch a game and it
    /// carries the controls, the tip dialog and the tutorial and goal bookkeeping. Court tests start
    /// from the court alone and add what they need.
    void BareCourt() {
        if (GameManager* gm = GameManager::Current()) gm->autoLaunch = false;
        for (const char* path : {"HUD", "Controls", "Dunk Bars", "Tutorial"})
            if (GameObject* go = GameObject::Find(path)) Destroy(go);
        if (GameObject* managers = GameObject::Find("Managers")) {
            if (auto* c = managers->GetComponent<TutorialManager>()) Destroy(c);
            if (auto* c = managers->GetComponent<MissionManager>()) Destroy(c);
            if (auto* c = managers->GetComponent<DailyChallengeManager>()) Destroy(c);
        }
    }

    AudioManager* sound_ = nullptr;
    bool ok_ = false;
};

}  // namespace cs::test
