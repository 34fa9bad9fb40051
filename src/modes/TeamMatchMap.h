#pragma once
// The map of the team-match pre-match screen: a pin on each opponent's location, and a zoom onto the
// next opponent with a popup naming the team and its location.
#include <string>
#include <vector>

#include "foundation/Script.h"
#include "platform/render/Renderer.h"

namespace cs {

class TextMesh;

class TeamMatchMap : public Script {
    CS_COMPONENT(TeamMatchMap, Script)
public:
    static void Describe(Fields<TeamMatchMap>& f);

    /// Parent of the location markers, each named after a team's name.
    Ref<Transform> mapLocations;
    /// The pin template, copied five times at creation.
    Ref<Transform> matchPin;
    /// The popup with the children "Team Text", "Location Text" and "Team Header".
    Ref<Transform> popupTransform;

    std::vector<Ref<Transform>> matchPins;
    bool visible = false;
    Ref<TextMesh> teamText, locationText;
    Ref<Renderer> teamHeaderRenderer;

    void Awake() override;
    void Show();
    void Hide();
    /// The marker named after the team, or null (logged).
    Transform* LocationTrans(const std::string& teamName) const;
    /// Fills the popup for the team and zooms the map onto its marker.
    void ZoomOnLocation(int id);
    /// Shows the popup and makes it grow in.
    void ShowPopup();

private:
    Routine ZoomHelper(Ref<Transform> marker);
};

}  // namespace cs
