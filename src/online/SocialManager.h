#pragma once
// A scene singleton the scenes may carry; it holds nothing and does nothing.
#include "foundation/SingletonScript.h"

namespace cs {

class SocialManager : public SingletonScript<SocialManager> {
    CS_COMPONENT(SocialManager, SingletonScript<SocialManager>)
};

}  // namespace cs
