#pragma once
// The team-match pre-match screen: the series record, a header for the match to come and the map of
// the five opponents. In the title scene its play button starts the series game; in the court scene it
// plays the next match, and its back button leaves for the title.
#include "platform/anim/AnimationCurve.h"
#include "platform/core/WorldStatic.h"
#include "platform/render/Renderer.h"
#include "ui/UIScreen.h"

namespace cs {

class TeamMatchMap;
class TextMesh;
class UIButton;

class TeamMatchScreen : public UIScreen {
    CS_COMPONENT(TeamMatchScreen, UIScreen)
public:
    static void Describe(Fields<TeamMatchScreen>& f);
    static void Messages(MessageMap<TeamMatchScreen>& m);

    /// Active while the screen shows.
    Ref<GameObject> map;
    /// Shows the player's team logo.
    Ref<Renderer> ourTeamRenderer;
    Ref<TextMesh> recordText, headerText;
    Ref<TeamMatchMap> teamMatchMap;
    Ref<UIButton> backButton;
    AnimationCurve slideInCurve;

    /// The enabled screen; else one found in the loaded scenes; else null (logged).
    static TeamMatchScreen* i();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void Hide() override;

    void PlayTeamMatchPressed();
    void BackPressed();
    /// Slides t in from its local position plus startOffset along slideInCurve, in real time.
    Routine SlideInTransform(Ref<Transform> t, float length, Vector3 startOffset);

    /// "FIRST MATCH OF 5", "NEXT MATCH" or "LAST MATCH" for the matches already played.
    static const char* HeaderFor(int played);

private:
    static constexpr WorldRef<TeamMatchScreen> instance{};
};

}  // namespace cs
