#pragma once
// A glowing floor ring of the shooting modes: it registers the main player's ball while he stands in
// it, and bursts when the shot from it scores or falls back when it misses.
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "simulation/HotspotPowerup.h"

namespace cs {

class Ball;
class Player;
class Spinner;

class Hotspot : public Script {
    CS_COMPONENT(Hotspot, Script)
public:
    static void Describe(Fields<Hotspot>& f);

    Ref<Renderer> mesh;
    Ref<Spinner> spinner;
    Color outsideColor{1, 1, 1, 1};
    Color insideColor{1, 1, 1, 1};
    /// Entry 2 is the powerup texture.
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::shared_ptr<AudioClip> appearClip, bonusAppearClip, activeClip;

    /// Number given by the mode manager that placed it; online messages name hotspots by it.
    int hotspotNum = 0;
    bool isPowerup = false;
    HotspotPowerup pu = HotspotPowerup::FillRack;

    bool ShotFromInside() const { return shotFromInside; }
    bool Alive() const { return alive; }
    Ball* BallInside() const;

    void Show(bool powerup);
    void MakePowerup();
    /// The shot that carried this hotspot went in.
    void Score();
    /// The shot that carried it missed.
    void Miss();
    void Die(bool immediately);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    void Unregister();
    void SetRing(const Color& c, bool spinning);
    void RemoveFromModes();
    Routine PlayerEnterHelper();
    Routine PlayerExitHelper();
    Routine ScoreHelper();
    Routine DieHelper();

    bool shotFromInside = false;
    Ref<Ball> ballInside;
    Vector3 startScale{1, 1, 1};
    bool alive = false;
    Subscription stun_;
};

}  // namespace cs
