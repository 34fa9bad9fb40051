/*
 * Binds the screen's scene references by name and finds the screen for callers. The instance set
 * by OnEnable comes first; failing that, Current searches the loaded scenes, and i() adds an error
 * line when that finds nothing.
 */
#include "menus/PostGameScreen.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(PostGameScreen)

void PostGameScreen::Describe(Fields<PostGameScreen>& f) {
    // Optional() applies to the entry added just before it, so startGameViewTransform is the one
    // field here without it.
    f.Add("headerTex", &PostGameScreen::headerTex).Optional()  // nothing reads it
        .Add("arrowTransforms", &PostGameScreen::arrowTransforms).Optional()  // nothing reads it
        .Add("challengesTransform", &PostGameScreen::challengesTransform).Optional()  // nothing reads it
        .Add("coinsEarnedTransform", &PostGameScreen::coinsEarnedTransform).Optional()  // nothing reads it
        .Add("highScoreTransform", &PostGameScreen::highScoreTransform).Optional()  // nothing reads it
        .Add("endGameViewTransform", &PostGameScreen::endGameViewTransform).Optional()  // nothing reads it
        .Add("endGameTransform", &PostGameScreen::endGameTransform).Optional()  // nothing reads it
        .Add("startGameViewTransform", &PostGameScreen::startGameViewTransform)
        .Add("arcadeTransform", &PostGameScreen::arcadeTransform).Optional();  // nothing reads it
}

PostGameScreen* PostGameScreen::Current() {
    if (PostGameScreen* cached = instance.get()) return cached;
    // A found screen is kept, so later calls skip the search. A failed search stores null, and the
    // next call searches again.
    instance = ::cs::FindObjectOfType<PostGameScreen>();
    return instance.get();
}

PostGameScreen* PostGameScreen::i() {
    PostGameScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one PostGameScreen in the scene.");
    return found;
}

}  // namespace cs
