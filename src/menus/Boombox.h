#pragma once
// The title scene's music prop. Here: only its presence, which the court start-up switches off.
#include "foundation/SingletonScript.h"

namespace cs {

class Boombox : public SingletonScript<Boombox> {
    CS_COMPONENT(Boombox, SingletonScript<Boombox>)
};

}  // namespace cs
