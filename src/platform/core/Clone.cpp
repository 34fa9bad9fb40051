/*
 * Copies object trees in two passes. CloneNode first builds the whole dormant tree and maps each
 * original to its copy; CloneDormant then copies the fields, when references to any copied node
 * can be remapped. Clone places the result in a scene or under a parent and wakes it unless it
 * joins a template. AdoptRoot places an already built root and leaves the waking to its caller.
 */
#include "platform/core/Clone.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cs {

namespace {
/// Components a clone has room for beyond its template's.
constexpr size_t kSpareComponents = 2;
}  // namespace

GameObject* Engine::CloneNode(GameObject* src, CloneContext& ctx, std::vector<std::pair<Component*, Component*>>& pairs) {
    GameObject* dst = CreateTemplateObject(src->name());
    ctx.Map(src, dst);
    ctx.Map(src->transform(), dst->transform());
    dst->tag_ = src->tag_;
    dst->layer_ = src->layer_;
    dst->activeSelf_ = src->activeSelf_;
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->localPosition_ = st->localPosition_;
    dt->localRotation_ = st->localRotation_;
    dt->localScale_ = st->localScale_;
    const auto& comps = src->components();
    // Room for the components added in play (a tween or two), so adding them allocates nothing.
    dst->components_.reserve(comps.size() + kSpareComponents);
    if (!st->children_.empty()) dt->children_.reserve(st->children_.size());
    // Starts at 1 because the transform came with the new object and was copied by hand above.
    for (size_t i = 1; i < comps.size(); ++i) {
        Component* c = comps[i];
        const ComponentType& type = c->Type();
        // A skipped component is never mapped, so Remap leaves references to it pointing at the
        // original.
        if (!type.create) {
            Log::Error("Can't clone component " + type.name + " of " + src->name() + ": the type is not registered");
            continue;
        }
        Component* copy = AddComponent(dst, std::unique_ptr<Component>(type.create()));
        copy->enabled_ = c->enabled_;
        ctx.Map(c, copy);
        pairs.emplace_back(c, copy);
    }
    for (Transform* child : st->children_) {
        GameObject* cc = CloneNode(child->gameObject(), ctx, pairs);
        // The child now belongs to its parent; only the root of a dormant tree stays listed in
        // templates_.
        std::erase(templates_, cc);
        cc->transform_->parent_ = dt;
        dt->children_.push_back(cc->transform_);
    }
    return dst;
}

GameObject* Engine::CloneDormant(GameObject* original) {
    CloneContext ctx;
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject* root = CloneNode(original, ctx, pairs);
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->Type().fields)
            if (f.copy) f.copy(static_cast<const Component*>(from), static_cast<Component*>(to), ctx);
    }
    // A separate loop, so every copy has its fields before the first OnCloned runs and may look at
    // another.
    for (auto& [from, to] : pairs) to->OnCloned(*from, ctx);
    return root;
}

void Engine::AdoptRoot(GameObject* root, SceneData* scene) {
    std::erase(templates_, root);
    Untemplate(root, scene);
    scene->roots.push_back(root);
    root->transform_->MarkDirty();
}

GameObject* Engine::Clone(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* root = CloneDormant(original);
    std::erase(templates_, root);

    // Only the root is renamed: "Crate" gives "Crate(Clone)", and its children keep their names.
    root->name_ = original->name_ + "(Clone)";
    const bool intoTemplate = parent && parent->gameObject()->isTemplate_;
    // The parent decides the scene; without one it is the active scene, or a new "Untitled" if
    // none is active.
    SceneData* scene = parent ? parent->gameObject()->scene_ : (activeScene_ ? activeScene_ : CreateScene("Untitled"));
    if (!intoTemplate) Untemplate(root, scene);
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    } else {
        scene->roots.push_back(root);
    }
    root->transform_->MarkDirty();
    // Set after parenting and before WakeTree, so components wake at their final place.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    if (intoTemplate) return root;
    MarkHierarchy(root, parent ? parent->gameObject()->activeInHierarchy_ : true);
    WakeTree(root);
    return root;
}

// Components are counted only as their object leaves the template state, so a second call doesn't
// count them twice. The scene is set on the whole subtree either way.
void Engine::Untemplate(GameObject* go, SceneData* scene) {
    if (go->isTemplate_) {
        go->isTemplate_ = false;
        for (Component* c : go->components_) CountComponent(c, 1);
    }
    go->scene_ = scene;
    for (Transform* child : go->transform()->children()) Untemplate(child->gameObject(), scene);
}

}  // namespace cs
