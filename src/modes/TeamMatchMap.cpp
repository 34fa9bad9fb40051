/*
 * Places one pin per opponent on a map and then scales and shifts the whole map until the next
 * opponent's marker is in the middle. Awake makes the pins and looks up the popup's parts; Show
 * resets the map, moves the pins to their markers and calls ZoomOnLocation, which fills the popup
 * and starts ZoomHelper. The popup appears only when that routine reaches its end. Markers are
 * found by team name, so the names in the scene and in the catalogue must match exactly.
 */
#include "modes/TeamMatchMap.h"

#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "modes/TeamMatchManager.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchMap)

void TeamMatchMap::Describe(Fields<TeamMatchMap>& f) {
    f.Add("mapLocations", &TeamMatchMap::mapLocations)
        .Add("matchPin", &TeamMatchMap::matchPin)
        .Add("popupTransform", &TeamMatchMap::popupTransform);
}

void TeamMatchMap::Awake() {
    if (Transform* pin = matchPin.get()) {
        for (int i = 0; i < TeamMatchManager::kMatches; ++i) {
            GameObject* copy = Instantiate(pin->gameObject());
            // The parent is set first because the local scale and position copied next are
            // relative to it; the copies then sit exactly where the template did.
            copy->transform()->SetParent(pin->parent());
            copy->transform()->SetLocalScale(pin->localScale());
            copy->transform()->SetLocalPosition(pin->localPosition());
            matchPins.emplace_back(copy->transform());
        }
        Destroy(pin->gameObject());
    }
    // Runs after the pins are made so that those under this transform are hidden with the rest.
    Hide();
    if (Transform* popup = popupTransform.get()) {
        if (Transform* t = Utilityx::FindTransform(popup, "Team Text")) teamText = t->gameObject()->GetComponent<TextMesh>();
        if (Transform* t = Utilityx::FindTransform(popup, "Location Text"))
            locationText = t->gameObject()->GetComponent<TextMesh>();
        if (Transform* t = Utilityx::FindTransform(popup, "Team Header"))
            teamHeaderRenderer = t->gameObject()->GetComponent<Renderer>();
    }
}

void TeamMatchMap::Hide() {
    visible = false;
    Utilityx::SetVisibility(transform(), false);
    // Stops a zoom still under way, which would otherwise go on to show the popup on a hidden map.
    StopAllRoutines();
}

void TeamMatchMap::Show() {
    visible = true;
    Utilityx::SetVisibility(transform(), true);
    // Undoes the previous zoom. ZoomHelper takes its start from the current position and scale, so
    // this has to come before ZoomOnLocation.
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalScale(Vector3::one());
    // Showing the whole subtree may have revealed the popup too; it stays hidden until the zoom
    // ends.
    if (Transform* popup = popupTransform.get()) Utilityx::SetVisibility(popup, false);
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (!series || !catalogue) return;
    const std::vector<int>& opponents = series->GetOpponents();
    // Pin k belongs to match k + 1. A pin whose team or marker is not found keeps its place.
    for (size_t k = 0; k < matchPins.size() && k < opponents.size(); ++k) {
        const Team* team = catalogue->TeamForID(opponents[k]);
        Transform* marker = team ? LocationTrans(team->name) : nullptr;
        if (marker && matchPins[k]) matchPins[k]->SetPosition(marker->position());
    }
    ZoomOnLocation(series->NextOpponent());
}

Transform* TeamMatchMap::LocationTrans(const std::string& teamName) const {
    if (Transform* parent = mapLocations.get())
        for (Transform* child : parent->children())
            if (child->gameObject()->name() == teamName) return child;
    Log::Info("No location named: " + teamName);
    return nullptr;
}

void TeamMatchMap::ZoomOnLocation(int id) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Team* team = catalogue ? catalogue->TeamForID(id) : nullptr;
    // An id without a team, such as the -1 of a series with no next opponent, leaves the old texts
    // and starts no zoom.
    if (!team) return;
    Transform* marker = LocationTrans(team->name);
    if (TextMesh* t = teamText.get()) t->SetText("Team: " + team->name);
    if (TextMesh* t = locationText.get()) t->SetText("Location: " + team->locationName);
    if (Renderer* header = teamHeaderRenderer.get()) {
        header->material()->SetTexture("_MainTex", team->logoTex);
        header->material()->SetColor(Color::white());
        header->material()->SetFloat("_Saturation", 1.0f);
    }
    // Without the next opponent's marker the texts are set but nothing moves.
    if (!marker) return;
    if (Transform* popup = popupTransform.get()) popup->SetPosition(marker->position() - Vector3::forward());
    StartRoutine("ZoomHelper", ZoomHelper(marker));
}

Routine TeamMatchMap::ZoomHelper(Ref<Transform> marker) {
    const Vector3 startPos = transform()->localPosition();
    const Vector3 startScale = transform()->localScale();
    // The position is the marker's, negated and multiplied by the final scale, so that the two
    // cancel: a marker at x = 10 is scaled to 18 while the map moves to -18, which puts it at 0.
    // This holds while the markers' parent sits unscaled at the map's origin.
    const Vector3 endPos = marker ? marker->localPosition() * -1.8f : startPos;
    const Vector3 endScale{1.8f, 1.8f, startScale.z};
    for (float t = 0.0f; t < 1.0f; t += Time::deltaTime / 1.2f) {
        transform()->SetLocalPosition(Vector3x::Hermite(startPos, endPos, t));
        transform()->SetLocalScale(Vector3x::Hermite(startScale, endScale, t));
        co_await NextFrame();
    }
    // The loop leaves before t = 1 is applied, so the exact end values are set here.
    transform()->SetLocalPosition(endPos);
    transform()->SetLocalScale(endScale);
    ShowPopup();
}

void TeamMatchMap::ShowPopup() {
    Transform* popup = popupTransform.get();
    if (!popup) return;
    Utilityx::SetVisibility(popup, true);
    BerpIn::BerpInTransform(popup, 0.6f, 0.01f);
}

}  // namespace cs
