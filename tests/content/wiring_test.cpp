// Every reference, asset and sound cue of every component in the shipped scenes and templates is
// set, unless its class declares the field optional. A finding names the file, the JSON path of the
// value and the component's type and field.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneLoader.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

struct Finding {
    std::string text;  ///< "FILE: /json/path: not set"
    std::string key;   ///< "FILE Type.field/sub/path": stable across reordered content
};

/// Checks the components read from one file (not those a nested template brought along: the
/// template's own file is checked by itself) and recurses into the file's children.
void CheckObject(const Json& j, GameObject* go, const std::string& file, const std::string& path,
                 std::vector<Finding>& out) {
    const auto& components = go->components();
    const size_t own = j.contains("components") ? j["components"].size() : 0;
    ASSERT_GE(components.size(), own) << file << ": " << path;
    for (size_t i = 0; i < own; ++i) {
        const Component* c = components[components.size() - own + i];
        const std::string at = path + "/components/" + std::to_string(i);
        std::vector<std::string> unset;
        FindUnwired(*c, at, unset);
        for (const std::string& u : unset)
            out.push_back({file + ": " + u, file + " " + c->Type().name + "." + u.substr(at.size() + 1, u.rfind(": ") - at.size() - 1)});
    }
    if (!j.contains("children")) return;
    const auto& children = go->transform()->children();
    const size_t ownChildren = j["children"].size();
    ASSERT_GE(children.size(), ownChildren) << file << ": " << path;
    for (size_t i = 0; i < ownChildren; ++i)
        CheckObject(j["children"][i], children[children.size() - ownChildren + i]->gameObject(), file,
                    path + "/children/" + std::to_string(i), out);
}

/// Developer scenes nothing in the game loads.
const char* const kWorkbenchScenes[] = {"scenes/Workshop.json", "scenes/Player Workshop.json"};

std::vector<std::string> ContentFiles(const char* folder) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/" + folder)) {
        const std::string file = std::string(folder) + "/" + e.path().filename().string();
        if (e.path().extension() == ".json" && std::find(std::begin(kWorkbenchScenes), std::end(kWorkbenchScenes), file) ==
                                                   std::end(kWorkbenchScenes))
            files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Finding> FindAll() {
    std::vector<Finding> out;
    TestWorld world(ContentDir());
    world.In([&] {
        for (const std::string& file : ContentFiles("scenes")) {
            const Json doc = ReadJsonFile(ContentLibrary::Get().FullPath(file));
            std::vector<GameObject*> roots = BuildSceneObjects(ContentLibrary::Get().FullPath(file));
            for (size_t i = 0; i < roots.size(); ++i)
                CheckObject(doc["objects"][i], roots[i], file, "/objects/" + std::to_string(i), out);
            for (GameObject* r : roots) Engine::Current().DestroyImmediate(r);
        }
        for (const std::string& file : ContentFiles("templates")) {
            const Json doc = ReadJsonFile(ContentLibrary::Get().FullPath(file));
            const std::string name = std::filesystem::path(file).stem().string();
            CheckObject(doc, ContentLibrary::Get().LoadTemplate(name), file, "", out);
        }
    });
    return out;
}

/// Findings of faults being mended elsewhere; each entry matches finding keys (shell wildcards) and
/// says which fault it is. An entry that no longer matches anything fails too: remove it.
struct Known {
    const char* key;
    const char* fault;
};
const Known kKnown[] = {
    {"", ""},
};

TEST(ShippedContent, EveryReferenceAssetAndSoundCueIsSet) {
    const std::vector<Finding> findings = FindAll();
    std::vector<bool> used(std::size(kKnown), false);
    std::string unexpected;
    for (const Finding& f : findings) {
        bool known = false;
        for (size_t k = 0; k < std::size(kKnown); ++k)
            if (*kKnown[k].key && fnmatch(kKnown[k].key, f.key.c_str(), 0) == 0) known = used[k] = true;
        if (!known) unexpected += "  " + f.text + "   [" + f.key + "]\n";
    }
    std::string stale;
    for (size_t k = 0; k < std::size(kKnown); ++k)
        if (*kKnown[k].key && !used[k]) stale += std::string("  ") + kKnown[k].key + " (" + kKnown[k].fault + ")\n";
    EXPECT_EQ(unexpected, "") << "unwired content (set it, or declare the field optional in Describe with why)";
    EXPECT_EQ(stale, "") << "known findings that no longer occur: remove them from the list";
}

}  // namespace
}  // namespace cs::test
