/*
 * Finds templates and assets by name under a world's content folder and caches what it loads.
 * Template requests go through LoadTemplate, which guards against self-inclusion and throws on
 * failure, while FindTemplate logs the failure and returns null. The static Assets functions share
 * one table of loaders by type, and LoadErased passes requests to the current engine's library, so
 * loaders serve the whole process but loaded assets belong to one world. Loaders must be
 * registered before the first load of their type.
 */
#include "platform/content/ContentLibrary.h"

#include <filesystem>
#include <unordered_map>

#include "platform/content/Assets.h"
#include "platform/content/ReadContext.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"

namespace cs {

namespace {
// A function-local static is built on first use, so loaders can be registered even during static
// initialization.
std::unordered_map<std::type_index, AssetLoader>& Loaders() {
    static std::unordered_map<std::type_index, AssetLoader> loaders;
    return loaders;
}
}  // namespace

ContentLibrary& ContentLibrary::Get() { return Engine::Current().GetModule<ContentLibrary>(); }

void ContentLibrary::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    root_ = std::move(dir);
}

std::string ContentLibrary::FullPath(const std::string& relative) const { return root_ + "/" + relative; }

// A plain text test, stricter than needed: "a..b" is refused too. The empty string passes, so both
// loading methods test for it themselves.
bool ContentLibrary::StaysInside(std::string_view relative) {
    return relative.find("..") == std::string_view::npos && relative.find('\\') == std::string_view::npos &&
           (relative.empty() || relative.front() != '/');
}

// Call LeaveObject only after a true result, since a refused level is not counted. At a depth of
// 256 the next object is refused.
bool ContentLibrary::EnterObject() {
    if (objectDepth_ >= kMaxObjectDepth) return false;
    ++objectDepth_;
    return true;
}

GameObject* ContentLibrary::LoadTemplate(const std::string& name) {
    auto it = templates_.find(name);
    // An entry whose Ref tests false is not used; the template is built again and the entry
    // replaced.
    if (it != templates_.end() && it->second) return it->second.get();
    const std::string path = FullPath("templates/" + name + ".json");
    // Names come from content: keep them inside the templates folder.
    if (name.empty() || !StaysInside(name)) throw ContentError(path + ": /: not a template name");
    // The set holds the names now being built. If a includes b and b includes a, the second
    // request for a finds its name there and throws instead of recursing without end.
    if (!loadingTemplates_.insert(name).second) throw ContentError(path + ": /: template includes itself");
    try {
        GameObject* root = BuildTemplateObject(path);
        loadingTemplates_.erase(name);
        templates_[name] = Ref<GameObject>(root);
        return root;
    } catch (...) {
        // Without this, a later attempt after a failure would be reported as a template that
        // includes itself.
        loadingTemplates_.erase(name);
        throw;
    }
}

GameObject* ContentLibrary::FindTemplate(const std::string& name) {
    try {
        return LoadTemplate(name);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

std::shared_ptr<void> ContentLibrary::LoadAsset(std::type_index type, const std::string& relative, std::string& error) {
    // The type is part of the key, so one file loaded as two types has two entries. This also
    // makes the cast in Assets::Load match the loader that made the object.
    auto key = std::make_pair(type, relative);
    auto it = assets_.find(key);
    if (it != assets_.end()) return it->second;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        error = "no loader for the asset '" + relative + "'";
        return nullptr;
    }
    if (relative.empty()) {
        error = "the asset path is empty";
        return nullptr;
    }
    if (!StaysInside(relative)) {
        error = "asset path '" + relative + "' leaves the content folder";
        return nullptr;
    }
    std::error_code ec;
    // If the query itself fails the result is false, and the loader gets to report the problem.
    if (std::filesystem::is_directory(FullPath(relative), ec)) {
        error = "asset path '" + relative + "' names a folder, not a file";
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(FullPath(relative), error);
    if (!asset) {
        if (error.empty()) error = "can't load asset '" + relative + "'";
        return nullptr;
    }
    // Only successes are stored, so a failed load is tried again next time. The shared pointer
    // keeps the asset alive even when nothing else uses it.
    assets_[key] = asset;
    return asset;
}

bool Assets::HasLoader(std::type_index type) { return Loaders().count(type) != 0; }

// Registering a type again replaces its loader; assets already cached stay as they are.
void Assets::RegisterErased(std::type_index type, AssetLoader loader) { Loaders()[type] = std::move(loader); }

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& relative, std::string& error) {
    return ContentLibrary::Get().LoadAsset(type, relative, error);
}

}  // namespace cs
