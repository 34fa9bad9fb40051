#pragma once
// A rigged object with an animator playing a fixture controller.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "support/TestWorld.h"

namespace cs::test {

inline std::shared_ptr<AnimatorController> LoadController(const std::string& path) {
    std::string error;
    auto c = Assets::Load<AnimatorController>(path, error);
    EXPECT_TRUE(c) << error;
    return c;
}

/// Angle in degrees between two rotations.
inline float AngleDeg(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

inline bool Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) { return (a - b).magnitude() <= tol; }

class AnimTest : public ::testing::Test {
protected:
    Animator* MakeAnimated(const std::string& controller = "controllers/AnimTest.json", const std::string& name = "Model") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<HumanoidRig>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(LoadController(controller));
        return a;
    }
    /// Local rotation of a bone relative to its bind rotation.
    static Quaternion Offset(Animator* a, HumanBodyBones b) {
        return a->rig()->bindRotation(b).inverse() * a->GetBoneTransform(b)->localRotation();
    }
    static bool InState(Animator* a, int layer, const char* path) {
        return a->GetCurrentAnimatorStateInfo(layer).fullPathHash == Animator::StringToHash(path);
    }
    TestWorld world;
};

}  // namespace cs::test
