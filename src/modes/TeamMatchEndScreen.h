#pragma once
// The season-end card of the team-match series: the verdict, the record, the new-best badge and the
// continue button back to the title. A new best is saved as the series' last match ends; the card
// starts a fresh series.
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/render/ParticleSystem.h"

namespace cs {

class TextMesh;
class UIButton;

class TeamMatchEndScreen : public SingletonScript<TeamMatchEndScreen> {
    CS_COMPONENT(TeamMatchEndScreen, SingletonScript<TeamMatchEndScreen>)
public:
    static void Describe(Fields<TeamMatchEndScreen>& f);
    static void Messages(MessageMap<TeamMatchEndScreen>& m);

    Ref<TextMesh> headerText, recordText;
    /// The new-best badge.
    Ref<Transform> newRecordTransform;
    Ref<UIButton> continueButton;
    std::vector<Ref<ParticleSystem>> wonParticles;
    bool visible = false;

    bool Visible() const { return visible; }
    void Awake() override { Hide(); }
    /// Saves the series' wins as the best when they beat it. The game manager calls it as the last
    /// match of a series ends, so a quit before the card keeps the best; Show saves it when nothing did.
    void SaveBest();
    /// Shows the card for the series that just ended, with the badge when it set a new best, and
    /// draws a fresh series.
    void Show();
    void Hide();
    void ContinuePressed();

    /// The two-line verdict for a season's wins.
    static std::string HeaderFor(int wins);
    /// "3 WINS, 2 LOSSES", with "WIN" and "LOSS" for exactly one.
    static std::string RecordFor(int wins, int losses);

private:
    /// SaveBest ran for the series the card is to show, and whether that was a new best.
    bool bestSaved_ = false;
    bool newBest_ = false;
};

}  // namespace cs
