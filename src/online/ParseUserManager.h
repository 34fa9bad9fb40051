#pragma once
// A scene singleton of the social login; nothing raises its events.
#include <memory>
#include <string>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "platform/render/Texture.h"

namespace cs {

class ParseUserManager : public SingletonScript<ParseUserManager> {
    CS_COMPONENT(ParseUserManager, SingletonScript<ParseUserManager>)
public:
    static inline Event<> loggedInEvent;
    static inline Event<> gotFriendListEvent;
    /// A friend's id and icon.
    static inline Event<const std::string&, std::shared_ptr<Texture2D>> gotFriendIconEvent;
};

}  // namespace cs
