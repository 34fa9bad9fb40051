/*
 * Finds or makes a marked clone of a template, and sends messages to all the root objects. The
 * marked name is the only link between template and clone, so renaming either makes the next
 * request create another clone. Nothing is cached, so each request searches the scene again.
 */
#include "foundation/Script.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Script)

GameObject* Script::FindOrCreateStarred(GameObject* tmpl, bool log) {
    if (!tmpl) return nullptr;
    const std::string starred = tmpl->name() + " *";
    GameObject* found = nullptr;
    Engine::Current().ForEachRoot([&](GameObject* root) {
        // The callback cannot end the walk over the roots, so the ones after a match return at
        // once.
        if (found) return;
        std::vector<Transform*> stack{root->transform()};
        while (!stack.empty() && !found) {
            Transform* t = stack.back();
            stack.pop_back();
            // Skipping an inactive object also skips its subtree, since nothing below it can be
            // active in the hierarchy.
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (t->gameObject()->name() == starred) found = t->gameObject();
            for (Transform* c : t->children()) stack.push_back(c);
        }
    });
    if (found) {
        if (log) Log::Info("Instance of " + tmpl->name() + " was found.");
        return found;
    }
    GameObject* clone = ::cs::Instantiate(tmpl);
    if (!clone) return nullptr;
    clone->SetName(starred);
    if (log) Log::Info("creating a new of " + tmpl->name() + ".");
    return clone;
}

GameObject* Script::InstantiateIfNotPresent(GameObject* tmpl) { return FindOrCreateStarred(tmpl, true); }

int Script::BroadcastToAll(std::string_view name, const MessageArg& data) {
    // The roots are listed before any message goes out, so a handler that adds a root does not
    // change the list being walked.
    std::vector<GameObject*> roots;
    Engine::Current().ForEachRoot([&](GameObject* root) { roots.push_back(root); });
    int n = 0;
    for (GameObject* root : roots) n += ::cs::BroadcastMessage(root, name, data, SendMessageOptions::DontRequireReceiver);
    return n;
}

}  // namespace cs
