/*
 * Fills a card with the stored Hotspots score and slides it in. The enabled card registers itself
 * as the scene's instance and withdraws when disabled, which is how i() finds it. Show and Hide
 * are tied together by the routine's name.
 */
#include "menus/HighScoresScreen.h"

#include "foundation/LocalHighScoreManager.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/NumberText.h"
#include "ui/SceneInstance.h"
#include "ui/SlideIn.h"

namespace cs {

CS_REGISTER_COMPONENT(HighScoresScreen)

void HighScoresScreen::Describe(Fields<HighScoresScreen>& f) {
    f.Add("highScoreTransform", &HighScoresScreen::highScoreTransform);
}

HighScoresScreen* HighScoresScreen::i() { return SceneInstance<HighScoresScreen>::Get(); }
void HighScoresScreen::OnEnable() { SceneInstance<HighScoresScreen>::Set(this); }
void HighScoresScreen::OnDisable() { SceneInstance<HighScoresScreen>::Clear(this); }

void HighScoresScreen::Show() {
    UIScreen::Show();
    Transform* score = highScoreTransform ? highScoreTransform->Find("Score") : nullptr;
    if (TextMesh* text = score ? score->gameObject()->GetComponent<TextMesh>() : nullptr) {
        LocalHighScoreManager* scores = OptionalSingleton<LocalHighScoreManager>();
        // Without a score manager the card shows zero instead of keeping whatever text the scene
        // had.
        text->SetText(NumberText::N0(scores ? scores->GetScore("HOTSPOTS_SCORE") : 0));
    }
    StartRoutine("ShowHelper", ShowHelper());
}

Routine HighScoresScreen::ShowHelper() {
    SlideIn::SlideInTransform(transform(), 0.5f, {0.5f, 0.0f, 0.0f});
    co_await WaitForSeconds(4.5f);
}

void HighScoresScreen::Hide() {
    // Stops the routine by the name Show started it under, so a wait still running does not
    // outlast the card.
    StopRoutine("ShowHelper");
    UIScreen::Hide();
}

}  // namespace cs
