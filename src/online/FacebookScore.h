#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace cs {

/// A friend's score from the social login.
struct FacebookScore {
    FacebookScore(std::string playerId, int value, std::shared_ptr<Texture2D> picture = nullptr)
        : id(std::move(playerId)), score(value), icon(std::move(picture)) {}

    std::string id;
    int score = 0;
    std::shared_ptr<Texture2D> icon;
};

}  // namespace cs
