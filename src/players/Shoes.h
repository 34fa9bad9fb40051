/*
 * Plain data with a default for every field, filled either by name through Describe or in one call
 * through the constructor. No value is checked or clamped.
 */
#pragma once
// A pair of shoes: the store row and the abilities it adds to its wearer.
#include <string>

#include "platform/content/Fields.h"

namespace cs {

struct Shoes {
    int id = 1000;
    int displayID = 1;
    std::string name;
    int cost = 200;
    int level = 0;
    bool rareItem = false;
    float dunkAbility = 0.0f;
    float stealAbility = 0.0f;
    float speedAbility = 0.0f;

    Shoes() = default;
    // The three abilities are positional and default to 0, so a single trailing 0.5 sets dunk. A
    // speed bonus alone needs zeros for dunk and steal before it.
    Shoes(int id_, int displayID_, std::string name_, int cost_, int level_, bool rare, float dunk = 0.0f,
          float steal = 0.0f, float speed = 0.0f)
        : id(id_), displayID(displayID_), name(std::move(name_)), cost(cost_), level(level_), rareItem(rare),
          dunkAbility(dunk), stealAbility(steal), speedAbility(speed) {}

    static void Describe(Fields<Shoes>& f) {
        f.Add("id", &Shoes::id)
            .Add("displayID", &Shoes::displayID)
            .Add("name", &Shoes::name)
            .Add("cost", &Shoes::cost)
            .Add("level", &Shoes::level)
            .Add("rareItem", &Shoes::rareItem)
            .Add("dunkAbility", &Shoes::dunkAbility)
            .Add("stealAbility", &Shoes::stealAbility)
            .Add("speedAbility", &Shoes::speedAbility);
    }
};

}  // namespace cs
