#pragma once
// The Hotspots high-score board: a Local tab with the device's best "HOTSPOTS_SCORE" entries (the
// latest one renameable) and a Friends tab with the game service's scores, four rows a page.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LocalScore.h"
#include "menus/Score.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class Font;
class Material;
class UIButton;

enum class ScoreboardType { Local = 0, Friends = 1 };

class Scoreboard : public UIScreen {
    CS_COMPONENT(Scoreboard, UIScreen)
public:
    static void Describe(Fields<Scoreboard>& f);
    static void Messages(MessageMap<Scoreboard>& m);

    static constexpr int kRows = 4;

    // Content.
    std::vector<Score> scoreEntries;
    /// Tab 0 is Local, tab 1 Friends; tab 2 is never selected.
    std::vector<Ref<Transform>> tabTransforms;
    Ref<Transform> pagesTransform;
    std::shared_ptr<Material> mainFontMat, altFontMat;
    std::shared_ptr<Font> mainFont, altFont;
    Ref<Renderer> loadingRenderer, offlineRenderer;
    Ref<UIButton> signInButton, showNativeLeaderboard, leftArrowButton, rightArrowButton;
    AnimationCurve slideInCurve;

    // State.
    ScoreboardType currentScoreboard = ScoreboardType::Local;
    int currentPageNum = 1;
    int globalScorePages = 1;
    std::map<std::string, std::vector<LocalScore>> topLocalScorersDict;

    /// The one Scoreboard, found on first use; none logs "Error: There needs to be exactly one Scoreboard in the scene.".
    static Scoreboard* i();
    /// The one in the loaded scenes, or null without a log line.
    static Scoreboard* Current();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void Hide() override;

    /// Fills the board for a tab (only while it is shown).
    void SetType(ScoreboardType type);
    /// Tab num white and popped in, the others grey.
    void SetTabColors(int num);

    // Buttons.
    void Category1Pressed();
    void Category2Pressed();
    void NextPagePressed();
    void PreviousPagePressed();
    void FacebookLoginPressed();
    /// The latest local score's row was renamed.
    void ScoreNameEdited(const std::string& nameEntered);
    /// The friends' scores arrived.
    void scoresUpdated();

private:
    void ClearRows();
    void ShowFriends();
    void ShowLocal();
    void FillRow(Score& row, const std::string& name, long long value, bool latest, bool editable);
    void UpdatePageCount();
    void TurnPage(int step);
    Routine SlideInHelper();
    Routine UpdateScoresHelper();

    static constexpr WorldRef<Scoreboard> instance{};
    Vector3 restPosition;
    Subscription scoresUpdated_;
};

}  // namespace cs
