#pragma once
#include <unordered_map>

#include "platform/core/Object.h"

namespace cs {

/// Maps the objects of a cloned tree to their copies, so references inside the tree follow the copy.
class CloneContext {
public:
    void Map(const Object* from, Object* to) { map_[from->serial()] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from->serial());
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    Ref<T> Remap(const Ref<T>& r) const {
        T* t = r.get();
        if (!t) return r;
        auto it = map_.find(t->serial());
        return it == map_.end() ? r : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<uint32_t, Object*> map_;
};

}  // namespace cs
