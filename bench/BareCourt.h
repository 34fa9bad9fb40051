#pragma once
// "Court Base" is also the game's first scene: it carries the application managers, the controls and
// a game manager that launches a game. The court benchmarks measure the court alone: a live root
// keeps the scene's managers from spawning, and the game and its controls stay out.
#include "foundation/GlobalManagers.h"
#include "modes/GameManager.h"
#include "platform/core/GameObject.h"

namespace cs::bench {

/// Call before loading "Court Base".
inline void HoldBackSceneManagers() {
    GameObject* root = GameObject::Create("Global Managers");
    root->AddComponent<GlobalManagers>();
    DontDestroyOnLoad(root);
}

/// Call after loading it, before the first step.
inline void BareCourt() {
    if (GameManager* gm = GameManager::Current()) gm->autoLaunch = false;
    for (const char* path : {"HUD", "Controls", "Dunk Bars"})
        if (GameObject* go = GameObject::Find(path)) Destroy(go);
}

}  // namespace cs::bench
