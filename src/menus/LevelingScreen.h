#pragma once
// The player level (1 to 20). Here: the level and its cap, and a show the end of a game waits on.
#include "foundation/SingletonScript.h"

namespace cs {

class LevelingScreen : public SingletonScript<LevelingScreen> {
    CS_COMPONENT(LevelingScreen, SingletonScript<LevelingScreen>)
public:
    static void Describe(Fields<LevelingScreen>& f);

    int levelCap = 20;
    int currentLevel = 1;

    /// The last amount a show was asked to fill.
    float shownAmount = 0.0f;
    bool visible = false;

    int CurrentLevel() const { return currentLevel; }
    int LevelCap() const { return levelCap; }
    bool Visible() const { return visible; }
    /// Shows the screen for a game's level progress; the handle ends when it is closed.
    RoutineHandle Show(float levelAmount);
    void Close() { visible = false; }

private:
    Routine ShowHelper();
};

}  // namespace cs
