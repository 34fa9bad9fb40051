#pragma once
// The player level (1 to 20). Only what the HUD reads exists so far: the level and its cap.
#include "foundation/SingletonScript.h"

namespace cs {

class LevelingScreen : public SingletonScript<LevelingScreen> {
    CS_COMPONENT(LevelingScreen, SingletonScript<LevelingScreen>)
public:
    static void Describe(Fields<LevelingScreen>& f);

    int levelCap = 20;
    int currentLevel = 1;

    int CurrentLevel() const { return currentLevel; }
    int LevelCap() const { return levelCap; }
};

}  // namespace cs
