#pragma once
#include <vector>

#include "ui/UIScreen.h"

namespace cs {

class Player;
class TextMesh;

/// The main player's name over the player at the jump ball.
class FloatingPlayerName : public UIScreen {
    CS_COMPONENT(FloatingPlayerName, UIScreen)
public:
    static void Describe(Fields<FloatingPlayerName>& f);
    static FloatingPlayerName* i();
    /// Names from outside are cut to this many characters.
    static constexpr int kMaxNameLength = 15;

    Ref<TextMesh> textLine1;
    Ref<TextMesh> textLine2;
    /// Faded out at the end of a show.
    std::vector<Ref<Transform>> fadeOut;
    /// Switched on only while shown.
    std::vector<Ref<Behaviour>> componentEffects;
    Ref<Player> followingPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    /// Shows the name for length seconds (game time); a second show restarts the count.
    using UIScreen::Show;
    void Show(Player* p, float length);

private:
    Routine HideHelper(float length);
    void SwitchEffects(bool on);
};

}  // namespace cs
