#pragma once
// A coin popped out of the rim after some baskets: it flies up, lands, is drawn to a player within
// 10 units and pays its worth when a player touches it.
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/render/Material.h"
#include "presentation/AudioCrumb.h"

namespace cs {

class Player;

class Coin : public Script {
    CS_COMPONENT(Coin, Script)
public:
    static void Describe(Fields<Coin>& f);

    /// Coins paid on pickup.
    int worth = 5;
    Ref<Transform> coinObject;
    Ref<Transform> shadowTransform;
    AudioCrumb collectCrumb;
    std::vector<std::shared_ptr<AudioClip>> impactClips;
    /// Entry 0 for a coin of value 1, entry 1 for any other value.
    std::vector<std::shared_ptr<Material>> valueMaterials;

    /// Worth twice the value (coin awards are doubled), and the value's material.
    void SetValue(int val);
    Player* FlyingTowardPlayer() const;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine CheckForPickup();
    void UpdateShadow();

    Ref<Player> flyingTowardPlayer;
    float flyTowardPlayerTime = 0.0f;
    Subscription newGame_, endGame_;
};

}  // namespace cs
