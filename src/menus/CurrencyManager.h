#pragma once
// The player's coin balance: loaded and saved as "Currency", given and spent, and the shown balance
// that counts toward it with a looping count sound.
#include "foundation/SingletonScript.h"

namespace cs {

class CurrencyManager : public SingletonScript<CurrencyManager> {
    CS_COMPONENT(CurrencyManager, SingletonScript<CurrencyManager>)
public:
    static void Describe(Fields<CurrencyManager>& f);

    /// The balance of a new player.
    int defaultAmount = 500;
    /// The true balance, saved under "Currency".
    int amount = 0;
    /// The balance shown; moves toward amount every frame.
    float visibleAmount = 0.0f;
    /// While false the shown balance holds still.
    bool shouldUpdateDisplay = true;
    /// Seconds since the shown balance last moved.
    float secondsSinceLastUpdate = 10.0f;
    /// Coins in the balance, saved, that the shown balance does not count toward yet (Bank, PayOut).
    int unshown = 0;

    int Amount() const { return amount; }
    /// The shown balance, truncated.
    int VisibleAmount() const { return static_cast<int>(visibleAmount); }
    bool ShouldUpdateDisplay() const { return shouldUpdateDisplay; }
    void ShouldUpdateDisplay(bool value) { shouldUpdateDisplay = value; }
    /// While the shown balance moves, and for 0.2 s after it stopped.
    bool CoinsAreUpdating() const { return secondsSinceLastUpdate < 0.2f; }

    void Awake() override;
    void Update() override;

    /// Adds a coins, saves and plays the buy-coins cue.
    void Give(int a);
    /// Adds a coins and saves them at once; the shown balance counts toward them only at PayOut(a).
    void Bank(int a);
    /// Lets the shown balance count toward a coins banked before, with the buy-coins cue.
    void PayOut(int a);
    /// Takes a coins and saves; refuses (false, one log line) when the balance is short.
    bool Spend(int a);

    /// Count rate of the shown balance at distance d from the true one.
    static float CountRate(int distance);

private:
    void SetCountSound(bool playing);
};

}  // namespace cs
