/*
 * Defines the fixed humanoid skeleton and binds it to a rig's object tree. One table gives each
 * bone's name, parent and bind offset, and the free functions answer name, hierarchy and bitmask
 * questions from it. HumanoidRig builds once: it looks for each bone by name among its
 * descendants, creates those that are missing, records their local transforms as the bind pose and
 * then attaches the visual parts. GetBoneTransform reads the result of that build, so EnsureBuilt
 * has to come first.
 */
#include "platform/anim/HumanoidRig.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/Register.h"

namespace cs {

namespace {

// One row per bone, indexed by the numeric value of HumanBodyBones. The rows must therefore keep
// the order of the enum, and each parent must come before its children for EnsureBuilt to work.
struct BoneRow {
    const char* name;
    HumanBodyBones parent;
    Vector3 local;  ///< bind position for a rig of height 1
};

// Stands for "no parent" in the table and ends the upward walks below. It is the same value that
// BoneFromName returns for an unknown name.
constexpr HumanBodyBones kNone = HumanBodyBones::LastBone;

// Arms hang straight down, legs straight, the feet reach the ground at height 0.
const BoneRow kBones[kBoneCount] = {
    {"Hips", kNone, {0.0f, 0.50f, 0.0f}},
    {"Spine", HumanBodyBones::Hips, {0.0f, 0.06f, 0.0f}},
    {"Chest", HumanBodyBones::Spine, {0.0f, 0.14f, 0.0f}},
    {"Neck", HumanBodyBones::Chest, {0.0f, 0.16f, 0.0f}},
    {"Head", HumanBodyBones::Neck, {0.0f, 0.05f, 0.0f}},
    {"LeftUpperArm", HumanBodyBones::Chest, {-0.12f, 0.13f, 0.0f}},
    {"LeftLowerArm", HumanBodyBones::LeftUpperArm, {0.0f, -0.17f, 0.0f}},
    {"LeftHand", HumanBodyBones::LeftLowerArm, {0.0f, -0.16f, 0.0f}},
    {"RightUpperArm", HumanBodyBones::Chest, {0.12f, 0.13f, 0.0f}},
    {"RightLowerArm", HumanBodyBones::RightUpperArm, {0.0f, -0.17f, 0.0f}},
    {"RightHand", HumanBodyBones::RightLowerArm, {0.0f, -0.16f, 0.0f}},
    {"LeftUpperLeg", HumanBodyBones::Hips, {-0.06f, -0.02f, 0.0f}},
    {"LeftLowerLeg", HumanBodyBones::LeftUpperLeg, {0.0f, -0.23f, 0.0f}},
    {"LeftFoot", HumanBodyBones::LeftLowerLeg, {0.0f, -0.23f, 0.0f}},
    {"RightUpperLeg", HumanBodyBones::Hips, {0.06f, -0.02f, 0.0f}},
    {"RightLowerLeg", HumanBodyBones::RightUpperLeg, {0.0f, -0.23f, 0.0f}},
    {"RightFoot", HumanBodyBones::RightLowerLeg, {0.0f, -0.23f, 0.0f}},
    {"LeftEye", HumanBodyBones::Head, {-0.03f, 0.07f, 0.06f}},
    {"RightEye", HumanBodyBones::Head, {0.03f, 0.07f, 0.06f}},
};

}  // namespace

// These names repeat the ones in kBones, which BoneName and BoneFromName use. A renamed bone has
// to change in both tables to keep them in agreement.
const EnumName<HumanBodyBones> EnumNames<HumanBodyBones>::values[kBoneCount] = {
    {"Hips", HumanBodyBones::Hips},
    {"Spine", HumanBodyBones::Spine},
    {"Chest", HumanBodyBones::Chest},
    {"Neck", HumanBodyBones::Neck},
    {"Head", HumanBodyBones::Head},
    {"LeftUpperArm", HumanBodyBones::LeftUpperArm},
    {"LeftLowerArm", HumanBodyBones::LeftLowerArm},
    {"LeftHand", HumanBodyBones::LeftHand},
    {"RightUpperArm", HumanBodyBones::RightUpperArm},
    {"RightLowerArm", HumanBodyBones::RightLowerArm},
    {"RightHand", HumanBodyBones::RightHand},
    {"LeftUpperLeg", HumanBodyBones::LeftUpperLeg},
    {"LeftLowerLeg", HumanBodyBones::LeftLowerLeg},
    {"LeftFoot", HumanBodyBones::LeftFoot},
    {"RightUpperLeg", HumanBodyBones::RightUpperLeg},
    {"RightLowerLeg", HumanBodyBones::RightLowerLeg},
    {"RightFoot", HumanBodyBones::RightFoot},
    {"LeftEye", HumanBodyBones::LeftEye},
    {"RightEye", HumanBodyBones::RightEye},
};

const char* BoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kBoneCount ? kBones[i].name : "";
}

// The match is exact, including case, and an unknown name gives LastBone.
HumanBodyBones BoneFromName(std::string_view name) {
    for (int i = 0; i < kBoneCount; ++i)
        if (name == kBones[i].name) return static_cast<HumanBodyBones>(i);
    return HumanBodyBones::LastBone;
}

// The root and an out-of-range value both give kNone, so a loop that climbs through parents stops
// in either case.
HumanBodyBones BoneParent(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kBoneCount ? kBones[i].parent : kNone;
}

// The mask holds the given bones and all their ancestors. LeftFoot alone sets LeftFoot,
// LeftLowerLeg, LeftUpperLeg and Hips. Chains that share ancestors just set the same bits again,
// and an empty list gives 0.
uint32_t BonesUpTo(std::initializer_list<HumanBodyBones> bones) {
    uint32_t mask = 0;
    for (HumanBodyBones b : bones)
        for (; b != kNone; b = BoneParent(b)) mask |= BoneBit(b);
    return mask;
}

// Tests each bone by climbing from its parent, so the given bone itself is left out: LeftUpperArm
// yields LeftLowerArm and LeftHand. A bone without children gives 0.
uint32_t BonesBelow(HumanBodyBones bone) {
    uint32_t mask = 0;
    for (int i = 0; i < kBoneCount; ++i) {
        const auto b = static_cast<HumanBodyBones>(i);
        for (HumanBodyBones up = BoneParent(b); up != kNone; up = BoneParent(up))
            if (up == bone) {
                mask |= BoneBit(b);
                break;
            }
    }
    return mask;
}

// Offsets are stored for height 1 and scale linearly, so the hips' 0.50 becomes 1.0 on a rig of
// height 2. The result is relative to the parent bone.
Vector3 HumanoidRig::DefaultLocalPosition(HumanBodyBones bone, float height) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kBoneCount ? kBones[i].local * height : Vector3::zero();
}

void HumanoidRig::Awake() { EnsureBuilt(); }

// Searches depth first, finishing one child's subtree before the next sibling, and returns the
// first match. The starting transform itself is not tested.
Transform* HumanoidRig::FindBone(Transform* from, std::string_view name) const {
    for (Transform* child : from->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* t = FindBone(child, name)) return t;
    }
    return nullptr;
}

// Runs its work once, so later calls cost only the flag check. Bones already present are kept
// where they are in the hierarchy, and only missing ones take their parent and offset from the
// table.
void HumanoidRig::EnsureBuilt() {
    if (built_) return;
    // The table lists every parent before its children.
    for (int i = 0; i < kBoneCount; ++i) {
        Transform* bone = FindBone(transform(), kBones[i].name);
        if (!bone) {
            // The parent's entry in bones_ was filled in an earlier round of this loop, which is
            // why the row order matters.
            Transform* parent = kBones[i].parent == kNone ? transform() : bones_[Index(kBones[i].parent)].get();
            GameObject* go = Engine::Current().CreateObject(kBones[i].name, gameObject()->scene());
            go->SetLayer(gameObject()->layer());
            go->transform()->SetParent(parent, false);
            go->transform()->SetLocalPosition(kBones[i].local * height);
            bone = go->transform();
        }
        bones_[i] = bone;
        // The bind pose is whatever the bone's local transform is at this moment. For an existing
        // bone that is its own pose and not the table's, so the build has to happen before
        // anything animates the bones.
        bindPosition_[i] = bone->localPosition();
        bindRotation_[i] = bone->localRotation();
        bindScale_[i] = bone->localScale();
    }
    built_ = true;
    AttachParts();
}

// Parts whose bone or template can't be found are skipped without an error. It needs bones_ to be
// filled, so EnsureBuilt calls it last.
void HumanoidRig::AttachParts() {
    for (const BonePart& p : parts) {
        Transform* bone = GetBoneTransform(p.bone);
        GameObject* tpl = bone ? ContentLibrary::Get().FindTemplate(p.part) : nullptr;
        if (!tpl || bone->Find(tpl->name() + "(Clone)")) continue;  // a copied rig brings its parts along
        GameObject* visual = Instantiate(tpl, bone);
        // The template's own local position and rotation serve as the part's offset from the bone.
        visual->transform()->SetLocalPosition(tpl->transform()->localPosition());
        visual->transform()->SetLocalRotation(tpl->transform()->localRotation());
    }
}

// Returns null for an index out of range, LastBone being the usual case for an unknown name. It
// doesn't trigger the build itself.
Transform* HumanoidRig::GetBoneTransform(HumanBodyBones bone) const {
    const int i = Index(bone);
    if (i < 0 || i >= kBoneCount) return nullptr;
    return bones_[i].get();
}

CS_REGISTER_COMPONENT(HumanoidRig)

}  // namespace cs
