#include "ui/BerpInScreen.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(BerpInScreen)

void BerpInScreen::Describe(Fields<BerpInScreen>& f) {
    f.Add("startScaleMultiplier", &BerpInScreen::startScaleMultiplier).Add("length", &BerpInScreen::length);
}

void BerpInScreen::Messages(MessageMap<BerpInScreen>& m) { m.On<&BerpInScreen::ShowScreen>("ShowScreen"); }

void BerpInScreen::ShowScreen() {
    // Each run settles on the scale it found: a show during a run targets the mid-way scale.
    StartRoutine("ShowScreenHelper", ShowScreenHelper(transform()->localScale()));
}

Routine BerpInScreen::ShowScreenHelper(Vector3 to) {
    const Vector3 from = to * startScaleMultiplier;
    for (float elapsed = 0.0f; elapsed < length; elapsed += OneShotTween::GameStep()) {
        transform()->SetLocalScale(Vector3x::Berp(from, to, elapsed / length));
        co_await NextFrame{};
    }
    transform()->SetLocalScale(to);
}

}  // namespace cs
