/*
 * A plain record with an identity, a price, a texture and three ratings, whose Describe ties each
 * member to a content key.
 */
#pragma once
// A character data record that nothing reads (characters are player templates).
#include <memory>
#include <string>

#include "platform/content/Fields.h"
#include "platform/render/Texture.h"

namespace cs {

struct Character {
    int id = 1000;
    int cost = 500;
    std::string playerName = "Base";
    std::string teamName = "Base";
    // Null until content sets it; copies of the record share the one texture.
    std::shared_ptr<Texture2D> bodyTexture;
    int speed = 50;
    int agression = 50;
    int accuracy = 50;

    // The keys repeat the members' spelling, "agression" included, and content has to match it.
    static void Describe(Fields<Character>& f) {
        f.Add("id", &Character::id)
            .Add("cost", &Character::cost)
            .Add("playerName", &Character::playerName)
            .Add("teamName", &Character::teamName)
            .Add("bodyTexture", &Character::bodyTexture)
            .Add("speed", &Character::speed)
            .Add("agression", &Character::agression)
            .Add("accuracy", &Character::accuracy);
    }
};

}  // namespace cs
