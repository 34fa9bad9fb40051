/*
 * Presents the result of a finished series: a header chosen by wins, the win and loss record, a
 * badge for a new best and the stage with the two figures. The best is stored once per series,
 * either by an earlier SaveBest call or by Show itself. Show then resets the series, and the
 * continue button hides everything and loads the next scene.
 */
#include "modes/TeamMatchEndScreen.h"


#include "foundation/CloudPrefs.h"
#include "foundation/Utilityx.h"
#include "modes/TeamMatchEndScene.h"
#include "modes/TeamMatchManager.h"
#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchEndScreen)

void TeamMatchEndScreen::Describe(Fields<TeamMatchEndScreen>& f) {
    f.Add("headerText", &TeamMatchEndScreen::headerText)
        .Add("recordText", &TeamMatchEndScreen::recordText)
        .Add("newRecordTransform", &TeamMatchEndScreen::newRecordTransform)
        .Add("continueButton", &TeamMatchEndScreen::continueButton)
        .Add("wonParticles", &TeamMatchEndScreen::wonParticles);
}

void TeamMatchEndScreen::Messages(MessageMap<TeamMatchEndScreen>& m) {
    m.On<&TeamMatchEndScreen::ContinuePressed>("ContinuePressed");
}

// Any count outside 3 to 5 gets the last text.
std::string TeamMatchEndScreen::HeaderFor(int wins) {
    if (wins == 5) return "PERFECT\nSEASON!";
    if (wins == 4) return "GREAT\nSEASON!";
    if (wins == 3) return "GOOD\nSEASON";
    return "YOU CAN\nDO BETTER";
}

// One win and four losses give "1 WIN, 4 LOSSES"; zero takes the plural.
std::string TeamMatchEndScreen::RecordFor(int wins, int losses) {
    return std::to_string(wins) + " WIN" + (wins == 1 ? "" : "S") + ", " + std::to_string(losses) + " LOSS" +
           (losses == 1 ? "" : "ES");
}

void TeamMatchEndScreen::SaveBest() {
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    const int wins = series ? series->GetWins() : 0;
    // The comparison must come before the write, and equalling the old best is not a new record.
    newBest_ = wins > TeamMatchManager::BestWinRecord();
    if (newBest_) CloudPrefs::SetIntX("TeamMatchBestRecord", wins);
    bestSaved_ = true;
}

void TeamMatchEndScreen::Show() {
    // After an earlier SaveBest the stored best already equals these wins, so comparing again
    // would turn newBest_ false and lose the badge. The flag is then cleared so that the next
    // series is compared afresh.
    if (!bestSaved_) SaveBest();
    bestSaved_ = false;
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    // Both counts are copied because the series is reset further down, while the analytics event
    // after it still needs them.
    const int wins = series ? series->GetWins() : 0, losses = series ? series->GetLosses() : 0;
    visible = true;
    Utilityx::SetVisibility(transform(), true);
    if (TeamMatchEndScene* scene = OptionalSingleton<TeamMatchEndScene>()) scene->Show();
    if (TextMesh* t = headerText.get()) t->SetText(HeaderFor(wins));
    if (wins > 3)
        for (const Ref<ParticleSystem>& p : wonParticles)
            if (p) p->Play();
    if (TextMesh* t = recordText.get()) t->SetText(RecordFor(wins, losses));
    if (Transform* badge = newRecordTransform.get()) Utilityx::SetVisibility(badge, newBest_);
    // The reset comes after the stage's Show, which reads the wins from the series itself.
    if (series) series->Reset();
    if (UIButton* button = continueButton.get()) button->Show();
    QZVAnalytics::TrackEvent("Team Match End",
                             {{"Wins", "Wins" + std::to_string(wins)}, {"Losses", "Losses" + std::to_string(losses)}});
}

void TeamMatchEndScreen::Hide() {
    Utilityx::SetVisibility(transform(), false);
    visible = false;
    if (TeamMatchEndScene* scene = OptionalSingleton<TeamMatchEndScene>()) scene->Hide();
    if (UIButton* button = continueButton.get()) button->Hide(true);
}

void TeamMatchEndScreen::ContinuePressed() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    // The stage is taken down before the load, so its figures are destroyed and the match players'
    // renderers restored first.
    Hide();
    SceneManager::Get().LoadScene("Hangar");
}

}  // namespace cs
