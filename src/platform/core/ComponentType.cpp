/*
 * Keeps the process-wide table from class name to type record that registration fills and Find
 * reads.
 */
#include "platform/core/ComponentType.h"

#include <map>

#include "platform/core/Log.h"

namespace cs {

namespace {
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    // Created on first use, so records registered during static initialisation find it ready.
    static std::map<std::string, ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void ComponentType::Register(ComponentType& t) {
    static int registered = 0;
    auto [it, added] = Registry().emplace(t.name, &t);
    if (added) t.index = registered++;
    // The first record keeps the name; registering that same record again is silent.
    if (!added && it->second != &t) Log::Error("Two component types are named " + t.name);
}

}  // namespace cs
