#include "menus/PostGameScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(PostGameScreen)

void PostGameScreen::Describe(Fields<PostGameScreen>& f) {
    f.Add("startGameViewTransform", &PostGameScreen::startGameViewTransform);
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
