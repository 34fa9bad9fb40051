#pragma once
// A dunk of the store; its name is also its animation state ("Dunks." + name).
#include <memory>
#include <string>

#include "platform/content/Fields.h"
#include "platform/render/Material.h"

namespace cs {

struct Dunk {
    int id = 1000;
    int displayID = 1;
    std::string name;
    int cost = 200;
    int level = 0;
    bool rareItem = false;
    /// Shown in the store.
    std::shared_ptr<Material> dunkMat;

    Dunk() = default;
    Dunk(int id_, int displayID_, std::string name_, int cost_, int level_, bool rare,
         std::shared_ptr<Material> mat = nullptr)
        : id(id_), displayID(displayID_), name(std::move(name_)), cost(cost_), level(level_), rareItem(rare),
          dunkMat(std::move(mat)) {}

    static void Describe(Fields<Dunk>& f) {
        f.Add("id", &Dunk::id)
            .Add("displayID", &Dunk::displayID)
            .Add("name", &Dunk::name)
            .Add("cost", &Dunk::cost)
            .Add("level", &Dunk::level)
            .Add("rareItem", &Dunk::rareItem)
            .Add("dunkMat", &Dunk::dunkMat);
    }
};

}  // namespace cs
