/*
 * Prepares the series for its next match and shows it, in the title scene as well as on the court.
 * Show first makes sure there is a playable opponent, then fills the texts and starts the map,
 * which reads the same series. The two button handlers tell the scenes apart by whether a
 * TitleManager exists and otherwise turn to the current GameManager. OnEnable and OnDisable
 * maintain the reference that i() looks at first.
 */
#include "modes/TeamMatchScreen.h"

#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchMap.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchScreen)

void TeamMatchScreen::Describe(Fields<TeamMatchScreen>& f) {
    f.Add("map", &TeamMatchScreen::map)
        .Add("ourTeamRenderer", &TeamMatchScreen::ourTeamRenderer)
        .Add("recordText", &TeamMatchScreen::recordText)
        .Add("headerText", &TeamMatchScreen::headerText)
        .Add("teamMatchMap", &TeamMatchScreen::teamMatchMap)
        .Add("backButton", &TeamMatchScreen::backButton)
        .Add("slideInCurve", &TeamMatchScreen::slideInCurve);
}

void TeamMatchScreen::Messages(MessageMap<TeamMatchScreen>& m) {
    m.On<&TeamMatchScreen::PlayTeamMatchPressed>("PlayTeamMatchPressed").On<&TeamMatchScreen::BackPressed>("BackPressed");
}

TeamMatchScreen* TeamMatchScreen::i() {
    if (TeamMatchScreen* live = instance.get()) return live;
    if (TeamMatchScreen* found = ::cs::FindObjectOfType<TeamMatchScreen>()) return found;
    Log::Error("Error: There needs to be exactly one TeamMatchScreen in the scene.");
    return nullptr;
}

// The base collects the subtree and starts hidden. (The team table copy the screen once kept is read
// by nothing.)
void TeamMatchScreen::Awake() { UIScreen::Awake(); }

void TeamMatchScreen::OnEnable() { instance = this; }

void TeamMatchScreen::OnDisable() {
    // Clears the reference only if it is still this screen's, so that disabling an old screen does
    // not drop one enabled after it.
    if (instance.get() == this) instance = nullptr;
}

const char* TeamMatchScreen::HeaderFor(int played) {
    if (played == 0) return "FIRST MATCH OF 5";
    if (played == 4) return "LAST MATCH";
    return "NEXT MATCH";
}

void TeamMatchScreen::Show() {
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Team* own = catalogue ? catalogue->TeamForCharID(catalogue->SelectedCharacterID()) : nullptr;
    if (series) {
        // The opponent is settled before anything is drawn, since the record, the header and the
        // map below all read the series. A finished series is redrawn here, so the header starts
        // again at "FIRST MATCH OF 5".
        if (series->NextOpponent() == -1) {
            Log::Info("next opponent is not available, resetting");
            series->Reset();
        } else if (own && series->NextOpponent() == own->id) {
            Log::Info("about to play the selected team, picking new team");
            series->ForceNewNextOpponent();
        }
    }
    UIScreen::Show();
    if (GameObject* m = map.get()) m->SetActive(true);
    if (TextMesh* t = recordText.get(); t && series)
        t->SetText(std::to_string(series->GetWins()) + " - " + std::to_string(series->GetLosses()));
    // Comes after the map object is activated above, as Show starts the zoom routine.
    if (TeamMatchMap* m = teamMatchMap.get()) m->Show();
    if (Renderer* logo = ourTeamRenderer.get(); logo && own) logo->material()->SetTexture("_MainTex", own->logoTex);
    if (TextMesh* t = headerText.get(); t && series) t->SetText(HeaderFor(series->GetMatchesPlayed()));
    if (UIButton* back = backButton.get()) back->Show();
}

void TeamMatchScreen::Hide() {
    if (GameObject* m = map.get()) m->SetActive(false);
    UIScreen::Hide();
    if (UIButton* back = backButton.get()) back->Hide(true);
}

void TeamMatchScreen::PlayTeamMatchPressed() {
    if (TitleManager* title = OptionalSingleton<TitleManager>()) {
        title->PlayTeamMatchPressed();
        return;
    }
    if (GameManager* gm = GameManager::Current()) gm->Replay();
}

void TeamMatchScreen::BackPressed() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->backButtonCrumb.Play();
    if (TitleManager* title = OptionalSingleton<TitleManager>()) {
        title->ShowMainMenu();
        return;
    }
    if (GameManager* gm = GameManager::Current()) gm->Quit();
}

Routine TeamMatchScreen::SlideInTransform(Ref<Transform> t, float length, Vector3 startOffset) {
    if (!t) co_return;
    // The current position is taken as the place to end at, so start a slide only while t is at
    // rest; one begun halfway through another would settle at the displaced spot.
    const Vector3 rest = t->localPosition();
    // t is tested again on each pass because it can be destroyed between frames. A length of 0
    // skips the loop, and with it the division.
    for (float elapsed = 0.0f; elapsed < length && t; elapsed += Utilityx::DeltaTime()) {
        // The offset shrinks as the curve rises: with an offset of 10 and a curve value of 0.25, t
        // is 7.5 away from rest.
        t->SetLocalPosition(rest + startOffset * (1.0f - slideInCurve.Evaluate(elapsed / length)));
        co_await NextFrame();
    }
    if (t) t->SetLocalPosition(rest);
}

}  // namespace cs
