#pragma once
#include "ui/UIScreen.h"

namespace cs {

class Player;
class TextMesh;

/// "N Shots" over a player on a streak, for 5 s after the last show.
class FloatingStreak : public UIScreen {
    CS_COMPONENT(FloatingStreak, UIScreen)
public:
    static void Describe(Fields<FloatingStreak>& f);
    static FloatingStreak* i();

    Ref<TextMesh> textLine1;
    Ref<Player> followingPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    using UIScreen::Show;
    void Show(Player* p, int shots);

private:
    Routine HideHelper();
};

}  // namespace cs
