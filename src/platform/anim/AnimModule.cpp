/*
 * Ticks the registered animators in the order they were added, holding each one once. A removal
 * during the step only nulls its entry, so the running index stays valid.
 */
#include "platform/anim/AnimModule.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace cs {

void AnimModule::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimModule::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    if (stepping_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

void AnimModule::Animate(float dt) {
    stepping_ = true;
    // The size is read again each time, so an animator added by a Tick is ticked in this pass.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Tick(dt);
    stepping_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

int AnimModule::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace cs
