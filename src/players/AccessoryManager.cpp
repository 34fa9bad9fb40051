/*
 * Finds the scene's AccessoryManager on request and caches it; disabling the cached one empties
 * the cache, so the next request searches again and warns if none is found.
 */
#include "players/AccessoryManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(AccessoryManager)

AccessoryManager* AccessoryManager::instance() {
    if (AccessoryManager* live = cached.get()) return live;
    cached = FindObjectOfType<AccessoryManager>();
    if (!cached)
        Log::Warning("Could not locate an AccessoryManager object.  You have to have exactly one AccessoryManager in the scene.");
    return cached.get();
}

void AccessoryManager::OnDisable() {
    if (cached.get() == this) cached = nullptr;
}

}  // namespace cs
