/*
 * Joins the separately assigned racks into one list and uses it to show, clear, fill and number
 * them. Awake builds that list and hides every rack, so it has to run before the other calls.
 * Which racks are active is the state that links the steps: Show or ShowTitle sets it, and
 * FillRacks then passes over racks that are inactive.
 */
#include "simulation/BallRacks.h"

#include "platform/content/Register.h"
#include "simulation/BallRack.h"

namespace cs {

CS_REGISTER_COMPONENT(BallRacks)

void BallRacks::Describe(Fields<BallRacks>& f) {
    f.Add("titleRack", &BallRacks::titleRack)
        .Add("hotspotRack", &BallRacks::hotspotRack)
        .Add("tutorialRack", &BallRacks::tutorialRack)
        .Add("practiceRacks", &BallRacks::practiceRacks)
        .Add("aroundTheWorldRacks", &BallRacks::aroundTheWorldRacks);
}

void BallRacks::Awake() {
    // A rack's place here is the number BallRack sends online, so both peers need the same order:
    // title 0, hotspot 1, tutorial 2, then practice from 3. Unassigned racks keep their place.
    allRacks = {titleRack, hotspotRack, tutorialRack};
    allRacks.insert(allRacks.end(), practiceRacks.begin(), practiceRacks.end());
    allRacks.insert(allRacks.end(), aroundTheWorldRacks.begin(), aroundTheWorldRacks.end());
    for (const Ref<BallRack>& r : allRacks)
        if (BallRack* rack = r.get()) rack->GatherSlots();
    HideAll();
}

void BallRacks::SetShown(const Ref<BallRack>& rack, bool on) {
    if (BallRack* r = rack.get()) r->gameObject()->SetActive(on);
}

void BallRacks::HideAll() {
    for (const Ref<BallRack>& r : allRacks) SetShown(r, false);
}

void BallRacks::Show(GameType gameType) {
    HideAll();
    switch (gameType) {
        case GameType::Hotspots:
        case GameType::HotspotsMP:
            SetShown(hotspotRack, true);
            break;
        case GameType::Tutorial:
            SetShown(tutorialRack, true);
            break;
        case GameType::Practice:
            for (const Ref<BallRack>& r : practiceRacks) SetShown(r, true);
            break;
        default:
            break;
    }
}

void BallRacks::ShowTitle() {
    ClearAll();
    HideAll();
    SetShown(titleRack, true);
}

void BallRacks::ClearAll() {
    Log::Info("Clearing all racks");
    for (const Ref<BallRack>& r : allRacks)
        if (BallRack* rack = r.get()) rack->Clear();
}

void BallRacks::FillRacks(int count) { StartRoutine(FillRacksHelper(count)); }

Routine BallRacks::FillRacksHelper(int count) {
    // The loop waits between racks, so it walks a copy that later changes to allRacks cannot
    // disturb.
    const std::vector<Ref<BallRack>> racks = allRacks;
    for (const Ref<BallRack>& r : racks) {
        BallRack* rack = r.get();
        if (!rack || !rack->gameObject()->activeInHierarchy()) continue;
        rack->Fill(count);
        co_await WaitForSeconds(0.25f);
    }
}

int BallRacks::RackNum(const BallRack* rack) const {
    for (size_t i = 0; i < allRacks.size(); ++i)
        if (allRacks[i].get() == rack) return static_cast<int>(i);
    Log::Info("didn't find ball rack");
    return -1;
}

BallRack* BallRacks::RackForNum(int n) const {
    if (n < 0 || n >= static_cast<int>(allRacks.size())) return nullptr;
    return allRacks[static_cast<size_t>(n)].get();
}

}  // namespace cs
