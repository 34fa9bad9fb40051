#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace cs {

/// A friend from the social login.
struct FacebookFriend {
    FacebookFriend(std::string friendId, std::string friendName) : id(std::move(friendId)), name(std::move(friendName)) {}

    std::string id;
    std::string name;
    std::shared_ptr<Texture2D> icon;
};

}  // namespace cs
