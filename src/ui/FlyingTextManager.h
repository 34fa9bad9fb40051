#pragma once
// The pool of flying texts. Here: the coin text a picked-up coin asks for.
#include "foundation/SingletonScript.h"

namespace cs {

class FlyingText;

class FlyingTextManager : public SingletonScript<FlyingTextManager> {
    CS_COMPONENT(FlyingTextManager, SingletonScript<FlyingTextManager>)
public:
    /// A coin text at the position; none while no texts are pooled.
    FlyingText* CreateCoinText(const Vector3& pos, int coins);
};

}  // namespace cs
