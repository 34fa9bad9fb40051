/*
 * Builds the header score from the court's current numbers and writes it to the label. NewGame
 * only writes; UpdateScores also plays the clip and pops the label. The game type decides between
 * one score and two.
 */
#include "ui/ScoreUI.h"

#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "presentation/AudioManager.h"
#include "simulation/CourtManager.h"
#include "ui/BerpIn.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(ScoreUI)

namespace {
bool ShowsBothTeams(GameType type) {
    return type == GameType::Arcade || type == GameType::HotspotsMP || type == GameType::AroundTheWorldMP ||
           type == GameType::ShootoutMP;
}
}  // namespace

void ScoreUI::Describe(Fields<ScoreUI>& f) { f.Add("textMesh", &ScoreUI::textMesh).Add("updateClip", &ScoreUI::updateClip); }

void ScoreUI::WriteScore() {
    CourtManager* court = CourtManager::i();
    // Without a court or a label the old text stays as it is.
    if (!court || !textMesh) return;
    // A formatted number takes at most 26 characters, so two and the dash need 53.
    char text[64];
    // Both teams: the local side's score first, also on the joining side of an online game, which
    // plays for team 1.
    const bool both = ShowsBothTeams(GameState::i()->GameType);
    size_t n = NumberText::N0(both ? court->OurScore() : court->ScoreForTeam(0), text, sizeof text);
    if (both) {
        text[n++] = '-';
        // Appends after the dash, within the space that is left: for 12 and 9, n goes from 2 to 3
        // to 4, giving 12-9.
        n += NumberText::N0(court->OpponentScore(), text + n, sizeof text - n);
    }
    NumberText::SetIfChanged(textMesh.get(), std::string_view(text, n));
}

void ScoreUI::NewGame() { WriteScore(); }

void ScoreUI::UpdateScores() {
    WriteScore();
    if (AudioManager* audio = AudioManager::i()) {
        Camera* camera = Camera::main();
        // The sound is placed at the main camera, or at this object when there is none.
        const Vector3 at = camera ? camera->transform()->position() : transform()->position();
        audio->PlayClipAtPosition(updateClip, at, 1.0f, 1.0f);
    }
    // Pops even when the score text came out the same and was not rewritten.
    if (textMesh) BerpIn::BerpInTransform(textMesh->transform(), 0.45f, 1.4f);
}

void ScoreUI::Show() { Utilityx::SetVisibility(transform(), true); }
void ScoreUI::Hide() { Utilityx::SetVisibility(transform(), false); }

}  // namespace cs
