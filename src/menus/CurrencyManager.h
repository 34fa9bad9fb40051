#pragma once
// The coin balance. Here: paying coins in.
#include "foundation/SingletonScript.h"

namespace cs {

class CurrencyManager : public SingletonScript<CurrencyManager> {
    CS_COMPONENT(CurrencyManager, SingletonScript<CurrencyManager>)
public:
    int balance = 0;

    /// Adds amount coins to the balance.
    void Give(int amount) { balance += amount; }
};

}  // namespace cs
