/*
 * Passes creation, activation and component adding on to the current Engine, and answers lookups
 * by name, path or tag by walking its roots. Name and tag searches go depth-first, a parent before
 * its children, and drop an inactive object together with everything below it. A path is resolved
 * first, and only the object at its end is checked for being active. No result is kept between
 * calls, so each lookup costs a new walk.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cs {

GameObject* GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

void GameObject::SetTag(std::string t) { tag_ = std::move(t); }

void GameObject::SetLayer(int layer) {
    // An index outside 0 to 31 is logged and leaves the object in the layer it had.
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool on) { Engine::Current().SetActive(this, on); }

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    return Engine::Current().AddComponent(this, std::move(c));
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* t = ComponentType::Find(typeName);
    // A type record may lack a create function; it is refused like an unknown name, because the
    // call below would go through a null pointer.
    if (!t || !t->create) {
        Log::Error("Can't add component '" + std::string(typeName) + "': no such component type");
        return nullptr;
    }
    return AddComponent(std::unique_ptr<Component>(t->create()));
}

static GameObject* FindByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* f = FindByName(c->gameObject(), name)) return f;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) {
    GameObject* found = nullptr;
    const bool rootOnly = !path.empty() && path.front() == '/';
    if (rootOnly) path.remove_prefix(1);
    size_t slash = path.find('/');
    // A bare name such as "Arcade" may match at any depth, while "/Arcade" has no second slash
    // either but must match a root, so it takes the path branch.
    if (slash == std::string_view::npos && !rootOnly) {
        Engine::Current().ForEachRoot([&](GameObject* root) {
            if (!found) found = FindByName(root, path);
        });
        return found;
    }
    std::string_view first = path.substr(0, slash);
    // "Menus/Arcade" splits into first "Menus" and rest "Arcade"; with an empty rest the root
    // itself is the candidate.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine::Current().ForEachRoot([&](GameObject* root) {
        // When a root of the right name lacks the rest of the path, found stays null and later
        // roots of the same name still get their turn.
        if (found || root->name() != first) return;
        GameObject* candidate = root;
        if (!rest.empty()) {
            Transform* t = root->transform()->Find(rest);
            candidate = t ? t->gameObject() : nullptr;
        }
        if (candidate && candidate->activeInHierarchy()) found = candidate;
    });
    return found;
}

static void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (go->CompareTag(tag)) out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTagged(c->gameObject(), tag, out);
}

static GameObject* FirstTagged(GameObject* go, std::string_view tag) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->CompareTag(tag)) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* f = FirstTagged(c->gameObject(), tag)) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Current().ForEachRoot([&](GameObject* root) {
        // The walk over the roots goes on after a match, so this test is what makes the first one
        // win.
        if (!found) found = FirstTagged(root, tag);
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().ForEachRoot([&](GameObject* root) { CollectTagged(root, tag, out); });
    return out;
}

}  // namespace cs
