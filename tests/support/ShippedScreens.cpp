/*
 * Builds a one-time index from each button in two scenes to the object that owns it, then answers
 * lookups from it. Get loads the scenes in a temporary world and keeps only strings and indices,
 * so nothing in the list points at objects of that world once it is gone. Owner compares a live
 * button's path with the stored ones, dropping leading names until one matches.
 */
#include "support/ShippedScreens.h"

#include "foundation/Script.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneLoader.h"
#include "support/ObjectPath.h"
#include "support/TestWorld.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"

namespace cs::test {

namespace {

bool CarriesAScreenScript(GameObject* go) {
    for (Script* s : go->GetComponents<Script>())
        if (!dynamic_cast<UIButton*>(s)) return true;
    return false;
}

// The walk starts at the parent, so scripts beside the button itself don't count; a button with no
// scripted ancestor is its own owner.
Transform* OwnerOf(Transform* button) {
    for (Transform* t = button->parent(); t; t = t->parent())
        if (CarriesAScreenScript(t->gameObject())) return t;
    return button;
}

std::string WithoutClone(std::string path) {
    // Erases every suffix along the path: "A(Clone)/B(Clone)" becomes "A/B".
    for (size_t at; (at = path.find("(Clone)")) != std::string::npos;) path.erase(at, 7);
    return path;
}

}  // namespace

const ShippedScreens& ShippedScreens::Get() {
    static const ShippedScreens list = [] {
        ShippedScreens out;
        TestWorld world(ContentDir());
        world.In([&] {
            std::map<std::pair<std::string, std::string>, size_t> byOwner;
            auto collect = [&](const std::string& scene, GameObject* root) {
                for (UIButton* b : root->GetComponentsInChildren<UIButton>(true)) {
                    const std::string owner = PathOf(OwnerOf(b->transform()));
                    // try_emplace offers the next free index and keeps the old one when the owner
                    // is already known, so a screen's later buttons join its first entry.
                    auto [it, fresh] = byOwner.try_emplace({scene, owner}, out.screens_.size());
                    if (fresh) out.screens_.push_back({scene, owner, {}});
                    const std::string path = PathOf(b->transform());
                    out.screens_[it->second].buttons.push_back(path);
                    out.byButton_[{scene, path}] = it->second;
                }
            };
            for (const char* scene : {"Hangar", "Court Base"}) {
                const std::string file = ContentLibrary::Get().FullPath(std::string("scenes/") + scene + ".json");
                for (GameObject* root : BuildSceneObjects(file)) {
                    collect(scene, root);
                    for (DialogManager* dialogs : root->GetComponentsInChildren<DialogManager>(true))
                        for (Dialog* prefab : {dialogs->oneButtonDialogPrefab.get(), dialogs->twoButtonDialogPrefab.get()})
                            if (prefab) collect(scene, prefab->gameObject());
                }
            }
        });
        return out;
    }();
    return list;
}

const ShippedScreens::Screen* ShippedScreens::Owner(const std::string& scene, const std::string& buttonPath) const {
    // A dialog made from a template stands under whatever made it: its path is matched from any
    // name on; a screen of the scene shown wins over one of the same path elsewhere.
    const std::string path = WithoutClone(buttonPath);
    // For "Root/Menu/Play" the tails tried are the whole path, then "Menu/Play", then "Play", so
    // the longest match wins.
    for (size_t from = 0; from != std::string::npos;) {
        const std::string tail = path.substr(from);
        if (const auto it = byButton_.find({scene, tail}); it != byButton_.end()) return &screens_[it->second];
        for (const auto& [key, index] : byButton_)
            if (key.second == tail) return &screens_[index];
        from = path.find('/', from);
        if (from != std::string::npos) ++from;
    }
    return nullptr;
}

}  // namespace cs::test
