/*
 * One row of the ball catalogue, a plain value that CharacterManager copies, sorts and looks up by
 * id, with Describe naming the fields that content fills in.
 */
#pragma once
// A ball of the store: while selected it adds to every player's shooting abilities.
#include <string>

#include "platform/content/Fields.h"

namespace cs {

struct BallItem {
    int id = 1000;
    // Sort key of the visible list, lowest first; rows with equal values keep their catalogue
    // order.
    int displayID = 1;
    std::string name;
    int cost = 200;
    int level = 0;
    // A rare ball stays out of CharacterManager's VisibleBalls until it is unlocked; the others
    // are listed from the start.
    bool rareItem = false;
    float shooting2PtAbility = 0.0f;
    float shooting3PtAbility = 0.0f;

    BallItem() = default;
    BallItem(int id_, int displayID_, std::string name_, int cost_, int level_, bool rare, float two = 0.0f,
             float three = 0.0f)
        : id(id_), displayID(displayID_), name(std::move(name_)), cost(cost_), level(level_), rareItem(rare),
          shooting2PtAbility(two), shooting3PtAbility(three) {}

    static void Describe(Fields<BallItem>& f) {
        f.Add("id", &BallItem::id)
            .Add("displayID", &BallItem::displayID)
            .Add("name", &BallItem::name)
            .Add("cost", &BallItem::cost)
            .Add("level", &BallItem::level)
            .Add("rareItem", &BallItem::rareItem)
            .Add("shooting2PtAbility", &BallItem::shooting2PtAbility)
            .Add("shooting3PtAbility", &BallItem::shooting3PtAbility);
    }
};

}  // namespace cs
