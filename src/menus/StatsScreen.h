#pragma once
// The shooting statistics: two- and three-point shots, blocks and steals of the current game or of
// all games. The title shows all-time figures with a reset button; a game shows either, switched by
// the two arrows.
#include <vector>

#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

enum class StatsCategory : int { CurrentGame = 0, AllTime = 1 };

class StatsScreen : public UIScreen {
    CS_COMPONENT(StatsScreen, UIScreen)
public:
    static void Describe(Fields<StatsScreen>& f);
    static void Messages(MessageMap<StatsScreen>& m);

    StatsCategory currentCategory = StatsCategory::CurrentGame;
    Ref<TextMesh> shotsText, shots2Text, blocksText, stealsText, subheaderText;
    Ref<UIButton> resetButton;
    /// Previous and next category.
    std::vector<Ref<UIButton>> subheaderArrows;

    /// The enabled one, else the one in the loaded scenes (none logs
    /// "Error: There needs to be exactly one StatsScreen in the scene.").
    static StatsScreen* i();
    /// The same without the log line.
    static StatsScreen* Current();

    void OnEnable() override { instance = this; }
    void OnDisable() override {
        if (instance.get() == this) instance = nullptr;
    }

    void Show() override;
    void Hide() override;
    /// Writes the figures of the current category.
    void UpdateUI();
    void UpdateUI(int shotsMade2PT, int shotsAttempted2PT, int shotsMade3PT, int shotsAttempted3PT, int blocks,
                  int steals);

    void DonePressed();
    /// Sets the career totals to zero.
    void ResetPressed();
    void PreviousTypePressed();
    void NextTypePressed();

private:
    void StepCategory(int by);
    static constexpr WorldRef<StatsScreen> instance{};
};

}  // namespace cs
