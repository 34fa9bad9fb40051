#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/core/Engine.h"

namespace cs {

/// The content folder of a world: templates and assets loaded once and kept for the world's life.
class ContentLibrary : public EngineModule {
public:
    static ContentLibrary& Get();

    void SetRoot(std::string dir);
    const std::string& root() const { return root_; }
    /// root + "/" + relative.
    std::string FullPath(const std::string& relative) const;

    /// The dormant root of "templates/NAME.json"; throws ContentError when missing or malformed.
    GameObject* LoadTemplate(const std::string& name);
    /// Same, but logs and returns null on failure (run-time lookups).
    GameObject* FindTemplate(const std::string& name);

    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& relative, std::string& error);

    /// Whether a relative name or path stays inside the content folder (no "..", no leading "/" or "\\").
    static bool StaysInside(std::string_view relative);

    /// Objects nest at most this deep, counting the objects of nested templates.
    static constexpr int kMaxObjectDepth = 256;
    /// Counts one more level of objects being built; false (nothing counted) past kMaxObjectDepth.
    bool EnterObject();
    void LeaveObject() { --objectDepth_; }

private:
    int objectDepth_ = 0;
    std::string root_ = "content";
    std::map<std::string, Ref<GameObject>> templates_;
    std::set<std::string> loadingTemplates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

}  // namespace cs
