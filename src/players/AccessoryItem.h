#pragma once
// One accessory of the dormant accessory catalogue.
#include <string>

#include "platform/content/Fields.h"

namespace cs {

struct AccessoryItem {
    std::string iconName;
    std::string displayName;
    bool plural = false;
    int price = 0;
    int rarity = 0;

    /// The price as a whole number without separators.
    std::string PriceString() const { return std::to_string(price); }

    static void Describe(Fields<AccessoryItem>& f) {
        f.Add("iconName", &AccessoryItem::iconName)
            .Add("displayName", &AccessoryItem::displayName)
            .Add("plural", &AccessoryItem::plural)
            .Add("price", &AccessoryItem::price)
            .Add("rarity", &AccessoryItem::rarity);
    }
};

}  // namespace cs
