#pragma once
#include <memory>

#include "foundation/SingletonScript.h"

namespace cs {

class AudioClip;
class TextMesh;

/// The header score: both teams' scores ("12-9") in the two-team modes, else the local team's.
class ScoreUI : public SingletonScript<ScoreUI> {
    CS_COMPONENT(ScoreUI, SingletonScript<ScoreUI>)
public:
    static void Describe(Fields<ScoreUI>& f);

    Ref<TextMesh> textMesh;
    std::shared_ptr<AudioClip> updateClip;

    /// Writes the current score.
    void NewGame();
    /// Writes the score with a sound and a pop (a flying score text reached the header).
    void UpdateScores();
    void Show();
    void Hide();

private:
    void WriteScore();
};

}  // namespace cs
