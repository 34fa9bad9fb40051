#pragma once
// The coin balance. Here: paying coins in and the shown balance the coin counter reads.
#include "foundation/SingletonScript.h"

namespace cs {

class CurrencyManager : public SingletonScript<CurrencyManager> {
    CS_COMPONENT(CurrencyManager, SingletonScript<CurrencyManager>)
public:
    static void Describe(Fields<CurrencyManager>& f);

    int defaultAmount = 500;
    /// The true balance.
    int amount = 0;
    /// The balance shown, trailing amount.
    float visibleAmount = 0.0f;

    int Amount() const { return amount; }
    /// The shown balance, truncated.
    int VisibleAmount() const { return static_cast<int>(visibleAmount); }
    /// Adds a coins to the balance.
    void Give(int a) { amount += a; }
};

}  // namespace cs
