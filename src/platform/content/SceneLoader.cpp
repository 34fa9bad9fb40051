/*
 * Turns scene and template JSON files into trees of GameObjects. BuildSceneObjects and
 * BuildTemplateObject each open a ReadContext for their file and call BuildObject, which clones a
 * template or creates a new object, applies its keys, components and overrides, then recurses into
 * the children. Deferred fixups run last, when resolveObject can search the complete tree. When
 * building or a fixup throws, the roots already built are destroyed and the exception goes on.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace cs {

namespace {

GameObject* BuildObject(const Json& j, ReadContext& ctx, Transform* parent);

void ReadComponent(const Json& j, GameObject* go, ReadContext& ctx, bool overrideExisting) {
    if (!j.is_object()) ctx.Fail(std::string("expected a component object, found ") + JsonKindName(j));
    if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("a component needs a \"type\" name");
    const std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    if (typeName == "Transform") ctx.Fail("the transform is given by position, rotation and scale");
    Component* c = nullptr;
    if (overrideExisting) {
        // Type records are compared by address. When several components share the type, the last
        // one in the list is overridden.
        for (Component* existing : go->components())
            if (&existing->Type() == type) c = existing;
        if (!c) ctx.Fail("the template has no component " + typeName + " to override");
    } else {
        if (!type->create) ctx.Fail("component type '" + typeName + "' is abstract");
        c = Engine::Current().AddComponent(go, std::unique_ptr<Component>(type->create()));
    }
    if (j.contains("enabled")) {
        PathScope p(ctx, "enabled");
        if (!j["enabled"].is_boolean()) ctx.Fail("expected true or false");
        Engine::Current().SetComponentEnabled(c, j["enabled"].get<bool>());
    }
    ReadFieldsInto(j, type->fields, static_cast<Component*>(c), ctx, {"type", "enabled"});
}

template <class T>
T ReadValue(const Json& j, const char* key, ReadContext& ctx) {
    PathScope p(ctx, key);
    T v{};
    Codec<T>::Read(j[key], v, ctx);
    return v;
}

// Rejects unknown keys before changing the object, then applies only the keys present, so a clone
// keeps its template's values for the rest. The template, components, overrides and children keys
// are accepted here but read by BuildObject.
void ReadObjectKeys(const Json& j, GameObject* go, ReadContext& ctx) {
    static const char* kKeys[] = {"template", "name", "tag", "layer", "active", "position",
                                  "rotation", "scale", "components", "overrides", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            PathScope p(ctx, it.key());
            ctx.Fail("unknown object key '" + it.key() + "'");
        }
    }
    if (j.contains("name")) go->SetName(ReadValue<std::string>(j, "name", ctx));
    if (j.contains("tag")) go->SetTag(ReadValue<std::string>(j, "tag", ctx));
    if (j.contains("layer")) {
        int layer = ReadValue<int>(j, "layer", ctx);
        if (layer < 0 || layer > 31) {
            PathScope p(ctx, "layer");
            ctx.Fail("layer must be 0 to 31");
        }
        go->SetLayer(layer);
    }
    if (j.contains("active")) go->SetActive(ReadValue<bool>(j, "active", ctx));
    Transform* t = go->transform();
    if (j.contains("position")) t->SetLocalPosition(ReadValue<Vector3>(j, "position", ctx));
    if (j.contains("rotation")) t->SetLocalRotation(ReadValue<Quaternion>(j, "rotation", ctx));
    if (j.contains("scale")) t->SetLocalScale(ReadValue<Vector3>(j, "scale", ctx));
}

// A missing key means nothing to do, but a value of another kind, null included, is an error. The
// index stays on the path during the callback, so a failure in the third component adds
// /components/2.
void ReadList(const Json& j, const char* key, ReadContext& ctx, const std::function<void(const Json&)>& each) {
    if (!j.contains(key)) return;
    PathScope p(ctx, key);
    const Json& list = j[key];
    if (!list.is_array()) ctx.Fail(std::string("expected a list, found ") + JsonKindName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope q(ctx, i);
        each(list[i]);
    }
}

/// Counts a level of objects being built (children and nested templates) for the object's scope.
class ObjectDepth {
public:
    // The count lives in ContentLibrary because each file has its own ReadContext, where a count
    // would restart with every template. If this constructor throws, the destructor does not run,
    // so LeaveObject follows only an EnterObject that returned true.
    explicit ObjectDepth(ReadContext& ctx) {
        if (!ContentLibrary::Get().EnterObject())
            ctx.Fail("objects nested deeper than " + std::to_string(ContentLibrary::kMaxObjectDepth) +
                     " levels (children and templates)");
    }
    ~ObjectDepth() { ContentLibrary::Get().LeaveObject(); }
    ObjectDepth(const ObjectDepth&) = delete;
    ObjectDepth& operator=(const ObjectDepth&) = delete;
};

GameObject* BuildObject(const Json& j, ReadContext& ctx, Transform* parent) {
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + JsonKindName(j));
    ObjectDepth depth(ctx);
    Engine& e = Engine::Current();
    GameObject* go = nullptr;
    if (j.contains("template")) {
        PathScope p(ctx, "template");
        if (!j["template"].is_string()) ctx.Fail("expected a template name");
        GameObject* tpl = nullptr;
        try {
            tpl = ContentLibrary::Get().LoadTemplate(j["template"].get<std::string>());
        } catch (const ContentError& err) {
            ctx.Fail(std::string("template failed to load: ") + err.what());
        }
        go = e.CloneDormant(tpl);
    } else {
        go = e.CreateTemplateObject("GameObject");
    }
    // Parenting comes first, so the position, rotation and scale read below are set as local
    // values under the final parent.
    if (parent) e.SetParent(go->transform(), parent);
    try {
        ReadObjectKeys(j, go, ctx);
        ReadList(j, "components", ctx, [&](const Json& c) { ReadComponent(c, go, ctx, false); });
        ReadList(j, "overrides", ctx, [&](const Json& c) { ReadComponent(c, go, ctx, true); });
        ReadList(j, "children", ctx, [&](const Json& c) { BuildObject(c, ctx, go->transform()); });
    } catch (...) {
        // A failing child only rethrows; the call without a parent destroys the whole tree once.
        if (!parent) e.DestroyImmediate(go);  // children go with their root
        throw;
    }
    return go;
}

// The first segment picks a root by name and the rest is searched below it: /A/B/C tries
// Find("B/C") on each root named A until one succeeds. A single segment returns the first root of
// that name, and no match gives null.
GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void FreeRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) Engine::Current().DestroyImmediate(r);
}

}  // namespace

std::vector<GameObject*> BuildSceneObjects(const std::string& path) {
    Json doc = ReadJsonFile(path);
    ReadContext ctx(path);
    std::vector<GameObject*> roots;
    try {
        if (!doc.is_object()) ctx.Fail("a scene file holds an object with an \"objects\" list");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") {
                PathScope p(ctx, it.key());
                ctx.Fail("unknown scene key '" + it.key() + "'");
            }
        }
        ctx.resolveObject = [&roots](std::string_view p) { return FindInRoots(roots, p); };
        // A root that fails is destroyed inside BuildObject and never reaches the list, so
        // FreeRoots below sees only finished ones.
        ReadList(doc, "objects", ctx, [&](const Json& o) { roots.push_back(BuildObject(o, ctx, nullptr)); });
        ctx.RunFixups();
    } catch (...) {
        FreeRoots(roots);
        throw;
    }
    return roots;
}

GameObject* BuildTemplateObject(const std::string& path) {
    Json doc = ReadJsonFile(path);
    ReadContext ctx(path);
    GameObject* root = nullptr;
    try {
        ctx.resolveObject = [&root](std::string_view p) -> GameObject* {
            // Paths here start below the root, unlike in a scene, where the first segment names
            // one. The root is set only once BuildObject returns, so lookups must wait for the
            // fixups.
            if (p.empty() || p == ".") return root;
            Transform* t = root->transform()->Find(p);
            return t ? t->gameObject() : nullptr;
        };
        root = BuildObject(doc, ctx, nullptr);
        ctx.RunFixups();
    } catch (...) {
        // The root is still null if BuildObject threw, as that call cleans up after itself; it is
        // set when a fixup failed.
        if (root) FreeRoots({root});
        throw;
    }
    return root;
}

}  // namespace cs

namespace cs {

// Hands back the pointer LoadTemplate gives, without the clone that BuildObject makes. The caller
// must have checked that the key exists. Fail never returns, so the catch needs no return value.
GameObject* ReadTemplateRef(const Json& j, ReadContext& ctx) {
    PathScope p(ctx, "template");
    if (!j["template"].is_string()) ctx.Fail("expected a template name");
    try {
        return ContentLibrary::Get().LoadTemplate(j["template"].get<std::string>());
    } catch (const ContentError& err) {
        ctx.Fail(std::string("template failed to load: ") + err.what());
    }
}

}  // namespace cs
