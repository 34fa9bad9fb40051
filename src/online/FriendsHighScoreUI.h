#pragma once
// The friends' high-score screen; nothing in the game opens it.
#include <vector>

#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class FriendsHighScoreUI : public UIScreen {
    CS_COMPONENT(FriendsHighScoreUI, UIScreen)
public:
    static void Describe(Fields<FriendsHighScoreUI>& f);
    /// The scene's one screen, or null (logged under the screen's old name, HighScoresScreen).
    static FriendsHighScoreUI* i();

    /// The score rows.
    std::vector<Ref<GameObject>> scoreEntries;

    void OnEnable() override { instance = this; }
    void OnDisable() override;

private:
    static constexpr WorldRef<FriendsHighScoreUI> instance{};
};

}  // namespace cs
