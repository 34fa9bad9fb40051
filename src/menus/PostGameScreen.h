#pragma once
// A screen that holds camera anchors: the start of team-match and online games takes its start view.
#include <vector>

#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

class PostGameScreen : public UIScreen {
    CS_COMPONENT(PostGameScreen, UIScreen)
public:
    static void Describe(Fields<PostGameScreen>& f);

    Ref<TextMesh> headerTex;
    std::vector<Ref<Transform>> arrowTransforms;
    Ref<Transform> challengesTransform, coinsEarnedTransform, highScoreTransform, endGameViewTransform,
        endGameTransform;
    /// The camera pose while the start banner shows.
    Ref<Transform> startGameViewTransform;
    Ref<Transform> arcadeTransform;

    /// The enabled one, else the one in the loaded scenes (none logs
    /// "Error: There needs to be exactly one PostGameScreen in the scene.").
    static PostGameScreen* i();
    /// The same without the log line.
    static PostGameScreen* Current();

    void OnEnable() override { instance = this; }
    void OnDisable() override {
        if (instance.get() == this) instance = nullptr;
    }

private:
    static constexpr WorldRef<PostGameScreen> instance{};
};

}  // namespace cs
