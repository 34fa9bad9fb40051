#pragma once
// A team of two characters: the store row and the opponent of a team-match game.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace cs {

struct Team {
    int id = 1000;
    /// Sort key in the store.
    int displayID = 1;
    /// Also the name of the team's marker on the series map.
    std::string name;
    /// Two character ids; the first is the team's main character.
    std::vector<int> players;
    int cost = 1000;
    /// Player level needed to buy it.
    int level = 0;
    /// Hidden in the store until unlocked.
    bool rareItem = false;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Material> flagMat;
    std::shared_ptr<Texture2D> logoTex;
    std::string locationName;

    Team() = default;
    Team(int id_, int displayID_, std::string name_, int cost_, int level_, bool rare)
        : id(id_), displayID(displayID_), name(std::move(name_)), cost(cost_), level(level_), rareItem(rare) {}

    /// The character at index (0 main, 1 partner), or -1 when the row holds fewer.
    int Player(size_t index) const { return index < players.size() ? players[index] : -1; }
    bool Holds(int charID) const { return Player(0) == charID || Player(1) == charID; }

    static void Describe(Fields<Team>& f) {
        f.Add("id", &Team::id)
            .Add("displayID", &Team::displayID)
            .Add("name", &Team::name)
            .Add("players", &Team::players)
            .Add("cost", &Team::cost)
            .Add("level", &Team::level)
            .Add("rareItem", &Team::rareItem)
            .Add("color", &Team::color)
            .Add("flagMat", &Team::flagMat)
            .Add("logoTex", &Team::logoTex)
            .Add("locationName", &Team::locationName);
    }
};

}  // namespace cs
