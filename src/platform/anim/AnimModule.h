#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace cs {

class Animator;

/// The animation step of the frame: advances every enabled Animator after Update and routines.
class AnimModule : public EngineModule {
public:
    void Add(Animator* a);
    void Remove(Animator* a);
    void Animate(float dt) override;
    int animatorCount() const;

private:
    std::vector<Animator*> animators_;  ///< enabled animators; entries removed while stepping are nulled
    bool stepping_ = false;
    bool holes_ = false;
};

}  // namespace cs
