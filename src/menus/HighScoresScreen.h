#pragma once
// A small card with the best Hotspots score; nothing shows it.
#include "ui/UIScreen.h"

namespace cs {

class HighScoresScreen : public UIScreen {
    CS_COMPONENT(HighScoresScreen, UIScreen)
public:
    static void Describe(Fields<HighScoresScreen>& f);
    static HighScoresScreen* i();

    /// Its child "Score" carries the score's text.
    Ref<Transform> highScoreTransform;

    void OnEnable() override;
    void OnDisable() override;

    void Show() override;
    void Hide() override;

private:
    Routine ShowHelper();
};

}  // namespace cs
