#pragma once
// Every rack of the court scene: which ones a game type shows, filling and clearing them all, and
// the rack numbers online messages use.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"

namespace cs {

class BallRack;

class BallRacks : public SingletonScript<BallRacks> {
    CS_COMPONENT(BallRacks, SingletonScript<BallRacks>)
public:
    static void Describe(Fields<BallRacks>& f);

    Ref<BallRack> titleRack, hotspotRack, tutorialRack;
    std::vector<Ref<BallRack>> practiceRacks, aroundTheWorldRacks;

    /// Shows the racks of a game type (and hides the rest).
    void Show(GameType gameType);
    void ShowTitle();
    void HideAll();
    void ClearAll();
    /// Fills every shown rack in turn, a quarter second apart.
    void FillRacks(int count);
    /// The rack's index among all racks; -1 with a log line when it is not one of them.
    int RackNum(const BallRack* rack) const;
    /// The rack at that index, or none outside the list.
    BallRack* RackForNum(int n) const;
    const std::vector<Ref<BallRack>>& AllRacks() const { return allRacks; }

    void Awake() override;

private:
    Routine FillRacksHelper(int count);
    static void SetShown(const Ref<BallRack>& rack, bool on);

    std::vector<Ref<BallRack>> allRacks;
};

}  // namespace cs
