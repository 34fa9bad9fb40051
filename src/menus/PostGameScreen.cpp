#include "menus/PostGameScreen.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(PostGameScreen)

void PostGameScreen::Describe(Fields<PostGameScreen>& f) {
    f.Add("headerTex", &PostGameScreen::headerTex)
        .Add("arrowTransforms", &PostGameScreen::arrowTransforms)
        .Add("challengesTransform", &PostGameScreen::challengesTransform)
        .Add("coinsEarnedTransform", &PostGameScreen::coinsEarnedTransform)
        .Add("highScoreTransform", &PostGameScreen::highScoreTransform)
        .Add("endGameViewTransform", &PostGameScreen::endGameViewTransform)
        .Add("endGameTransform", &PostGameScreen::endGameTransform)
        .Add("startGameViewTransform", &PostGameScreen::startGameViewTransform)
        .Add("arcadeTransform", &PostGameScreen::arcadeTransform);
}

PostGameScreen* PostGameScreen::Current() {
    if (PostGameScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<PostGameScreen>();
    return instance.get();
}

PostGameScreen* PostGameScreen::i() {
    PostGameScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one PostGameScreen in the scene.");
    return found;
}

}  // namespace cs
