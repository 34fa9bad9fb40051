/*
 * Shows as many balls as visibleBalls says and hides the others. The count is a plain field, so a
 * change to it, Reset included, appears only at the next UpdateUI or Show.
 */
#include "ui/BallsLeftUI.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(BallsLeftUI)

void BallsLeftUI::Describe(Fields<BallsLeftUI>& f) {
    f.Add("balls", &BallsLeftUI::balls).Add("visibleBalls", &BallsLeftUI::visibleBalls);
}

BallsLeftUI* BallsLeftUI::i() { return SceneInstance<BallsLeftUI>::Get(); }
void BallsLeftUI::OnEnable() { SceneInstance<BallsLeftUI>::Set(this); }
void BallsLeftUI::OnDisable() { SceneInstance<BallsLeftUI>::Clear(this); }

void BallsLeftUI::Show() {
    UIScreen::Show();
    UpdateUI();
}

void BallsLeftUI::UpdateUI() {
    // With visibleBalls at 2, balls 0 and 1 show and ball 2 hides; null entries are skipped.
    for (size_t k = 0; k < balls.size() && k < 3; ++k)
        if (Transform* ball = balls[k].get()) Utilityx::SetVisibility(ball, visibleBalls > static_cast<int>(k));
}

}  // namespace cs
