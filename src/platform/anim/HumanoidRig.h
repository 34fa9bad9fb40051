#pragma once
// The humanoid skeleton of a player model: bone transforms by name, built from a bind-pose table
// when the model does not already hold them, with an optional visual part per bone.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"

namespace cs {

enum class HumanBodyBones {
    Hips = 0,
    Spine = 1,
    Chest = 2,
    Neck = 3,
    Head = 4,
    LeftUpperArm = 5,
    LeftLowerArm = 6,
    LeftHand = 7,
    RightUpperArm = 8,
    RightLowerArm = 9,
    RightHand = 10,
    LeftUpperLeg = 11,
    LeftLowerLeg = 12,
    LeftFoot = 13,
    RightUpperLeg = 14,
    RightLowerLeg = 15,
    RightFoot = 16,
    LeftEye = 17,
    RightEye = 18,
    LastBone = 19  ///< number of bones, not a bone
};
inline constexpr int kBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// Name of a bone ("Hips", "LeftHand"...); also the name of its object in the rig.
const char* BoneName(HumanBodyBones bone);
/// The bone of that name, or LastBone.
HumanBodyBones BoneFromName(std::string_view name);
/// The parent bone (LastBone for the hips).
HumanBodyBones BoneParent(HumanBodyBones bone);
/// Bone sets as masks, a bit per bone.
inline constexpr uint32_t kAllBones = (1u << kBoneCount) - 1u;
inline constexpr uint32_t BoneBit(HumanBodyBones bone) { return 1u << static_cast<int>(bone); }
/// The bones and every bone above them up to the hips: what a bone's world pose depends on.
uint32_t BonesUpTo(std::initializer_list<HumanBodyBones> bones);
/// The bones below a bone (its children, theirs, ...), not the bone itself.
uint32_t BonesBelow(HumanBodyBones bone);

template <>
struct EnumNames<HumanBodyBones> {
    static const EnumName<HumanBodyBones> values[kBoneCount];
};

/// A visual for one bone: "templates/NAME.json" instantiated as a child of the bone when the rig wakes.
struct BonePart {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::string part;
    static void Describe(Fields<BonePart>& f) { f.Add("bone", &BonePart::bone).Add("part", &BonePart::part); }
};

class HumanoidRig : public Component {
    CS_COMPONENT(HumanoidRig, Component)
public:
    /// Standing height of a built rig (the bind-pose table is scaled to it).
    float height = 6.0f;
    /// Visual parts attached to bones on wake (primitive meshes come from the render layer's templates).
    std::vector<BonePart> parts;

    static void Describe(Fields<HumanoidRig>& f) { f.Add("height", &HumanoidRig::height).Add("parts", &HumanoidRig::parts); }

    void Awake() override;

    /// Finds the bones below this object by name, building the missing ones; safe to call again.
    void EnsureBuilt();
    /// The bone's transform, or null for LastBone or a rig not yet built.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    /// Local pose of a bone when the rig was built (what animation offsets are applied to).
    Vector3 bindPosition(HumanBodyBones b) const { return bindPosition_[Index(b)]; }
    Quaternion bindRotation(HumanBodyBones b) const { return bindRotation_[Index(b)]; }
    Vector3 bindScale(HumanBodyBones b) const { return bindScale_[Index(b)]; }
    bool isBuilt() const { return built_; }

    /// The local position of a bone in a built rig of the given height (bind-pose table).
    static Vector3 DefaultLocalPosition(HumanBodyBones bone, float height);

private:
    static int Index(HumanBodyBones b) { return static_cast<int>(b); }
    Transform* FindBone(Transform* from, std::string_view name) const;
    void AttachParts();

    std::array<Ref<Transform>, kBoneCount> bones_{};
    std::array<Vector3, kBoneCount> bindPosition_{};
    std::array<Quaternion, kBoneCount> bindRotation_{};
    std::array<Vector3, kBoneCount> bindScale_{};
    bool built_ = false;
};

}  // namespace cs
