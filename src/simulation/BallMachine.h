#pragma once
// A court prop that fires a ball at the right basket every few seconds once a game is on, half of
// them decided makes.
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"

namespace cs {

class BallMachine : public Script {
    CS_COMPONENT(BallMachine, Script)
public:
    static void Describe(Fields<BallMachine>& f);

    /// The turning barrel and its muzzle point.
    Ref<Transform> fireTransform, shootTransform;
    /// The two extreme barrel rotations.
    Ref<Transform> topTransform, bottomTransform;
    /// Parent of the decorative balls in the machine.
    Ref<Transform> ballsTransform;
    std::vector<std::shared_ptr<AudioClip>> fireClips;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine MachineHelper();
    Routine Turn();
    void Fire();
    void DressBalls();

    Subscription endGame_;
};

}  // namespace cs
