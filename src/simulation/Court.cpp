/*
 * Keeps track of the loaded court and answers geometry questions about it. The enabled court
 * registers itself as current, and Start records the floor colour before it announces the court's
 * name, so listeners can already read it. The static helpers take their size from the current
 * court, with the width along x and the depth along z. Shot placement instead tests a capsule
 * against the two-point layer and looks at the sign of x.
 */
#include "simulation/Court.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(Court)

namespace {
// Size of the loaded court; the defaults when none is loaded, so clamps stay on a sane floor.
Vector2 CourtSize() {
    Court* c = Court::current();
    return c ? Vector2{c->width, c->depth} : Vector2{100.0f, 50.0f};
}
// Sign of x in the half a team attacks: 1 for team 0, -1 for any other number.
float Side(int teamNum) { return teamNum == 0 ? 1.0f : -1.0f; }
}  // namespace

void Court::Describe(Fields<Court>& f) {
    f.Add("courtName", &Court::courtName)
        .Add("width", &Court::width)
        .Add("depth", &Court::depth)
        .Add("cameraViewsTransform", &Court::cameraViewsTransform)
        .Add("courtLocationsTransform", &Court::courtLocationsTransform)
        .Add("surfaceRenderer", &Court::surfaceRenderer);
}

void Court::OnEnable() { current_ = this; }

// Any court going away leaves no current court, even when another one had taken over meanwhile.
void Court::OnDisable() { current_ = nullptr; }

void Court::Start() {
    if (Renderer* surface = surfaceRenderer.get()) {
        if (QualitySettings::GetQualityLevel() <= 1) surface->material()->SetShader(Shader::Find("VertexLit"));
        surfaceColor = surface->material()->color();
    }
    loadedCourtEvent.Raise(courtName);
}

Transform* Court::Lookup(Transform* parent, std::string_view named, const char* missing) const {
    Transform* found = parent ? parent->Find(named) : nullptr;
    if (!found) Log::Info(std::string(missing) + std::string(named));
    return found;
}

Transform* Court::CameraView(std::string_view named) const {
    return Lookup(cameraViewsTransform.get(), named, "No camera view named: ");
}

Transform* Court::Location(std::string_view named) const {
    return Lookup(courtLocationsTransform.get(), named, "No location named: ");
}

ShotPlacement Court::GetPlacement(const Vector3& startPos, const Vector3& endPos, float radius, int teamNum) {
    const float s = Side(teamNum);
    const bool inRegion = Physics::CheckCapsule(startPos, endPos, radius, 1 << kTwoPointLayer, QueryTriggerInteraction::Collide);
    // Both two-point regions share one layer, so the sign of x tells whether the capsule is in the
    // attacked one. For team 0 a hit at x = 30 is a two-pointer, while one at x = -30 falls
    // through to the half test and gives Backcourt.
    if (inRegion && Mathf::Sign(startPos.x) == s) return ShotPlacement::TwoPointer;
    const bool ownHalf = teamNum == 0 ? endPos.x < 0.0f : startPos.x > 0.0f;
    return ownHalf ? ShotPlacement::Backcourt : ShotPlacement::ThreePointer;
}

ShotPlacement Court::GetPlacement(const Player* p) {
    const CharacterController* cc = p->characterController.get();
    const Vector3 centre = p->transform()->position() + (cc ? cc->center() : Vector3::zero());
    const float height = cc ? cc->height() : 0.0f;
    // Without a controller both ends coincide, so the test becomes a sphere of radius 0.5 at the
    // player's position.
    return GetPlacement(centre + Vector3{0, height, 0}, centre - Vector3{0, height, 0}, cc ? cc->radius() : 0.5f,
                        p->TeamNum());
}

int Court::CalculateShotWorth(const Player* p) {
    if (!p) return 0;
    return GetPlacement(p) == ShotPlacement::TwoPointer ? 2 : 3;
}

int Court::CalculateShotWorth(const Vector3& pos, float radius) {
    // Team 0 is fixed, so a point inside the region at negative x is still worth 3.
    ShotPlacement p = GetPlacement(pos, pos + Vector3{0, 3, 0}, radius, 0);
    return p == ShotPlacement::TwoPointer ? 2 : 3;
}

Vector3 Court::RandomPosition(int teamNum, bool beSensible) {
    const Vector2 size = CourtSize();
    const float w = size.x, d = size.y, s = Side(teamNum);
    float x = s * Random::Range(0.2f * w, 0.5f * w);
    const float z = Random::Range(-0.4f * d, 0.4f * d);
    // On a 100 by 50 court team 0 draws x from 20 to 50 and z from -20 to 20; with |z| below 12.5
    // a sensible x of 47 is pulled back to 40.
    if (beSensible && std::fabs(z) < 0.25f * d) {
        x = teamNum == 0 ? Mathf::Clamp(x, 0.2f * w, 0.4f * w) : Mathf::Clamp(x, -0.4f * w, -0.2f * w);
    }
    return {x, 0.0f, z};
}

Vector3 Court::DunkStartPosition(int teamNum) {
    const Vector2 size = CourtSize();
    const float w = size.x, d = size.y;
    const float x = Side(teamNum) * Random::Range(-0.4f * w, 0.1f * w);
    return {x, 0.0f, Random::Range(-0.5f * d, 0.5f * d)};
}

Vector3 Court::ConstrainToCourt(const Vector3& pos, float padding) {
    const Vector2 size = CourtSize();
    // Padding 2 on a 100 by 50 court leaves x within 48 and z within 23 of the centre. Padding
    // above half the shorter side would put the lower bound past the upper.
    const float hw = size.x * 0.5f, hd = size.y * 0.5f;
    return {Mathf::Clamp(pos.x, padding - hw, hw - padding), pos.y, Mathf::Clamp(pos.z, padding - hd, hd - padding)};
}

Vector3 Court::ConstrainToPlayableSpace(const Vector3& pos, float padding) {
    Vector3 p = ConstrainToCourt(pos, padding);
    p.y = Mathf::Clamp(p.y, 0.0f, kPlayableHeight);
    return p;
}

}  // namespace cs
