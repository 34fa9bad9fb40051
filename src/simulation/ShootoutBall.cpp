#include "simulation/ShootoutBall.h"

#include <algorithm>

#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "platform/content/Register.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(ShootoutBall)

// A pooled ball wakes before play: its lists have their room by then.
void ShootoutBall::Awake() {
    hotspots.reserve(kHotspotsCarried);
    hotspotsActedOn_.reserve(kHotspotsCarried);
}

void ShootoutBall::Add(Hotspot* h) { hotspots.push_back(h); }

void ShootoutBall::Remove(Hotspot* h) {
    auto it = std::find(hotspots.begin(), hotspots.end(), Ref<Hotspot>(h));
    if (it != hotspots.end()) hotspots.erase(it);
}

void ShootoutBall::AddList(const std::vector<int>& numbers) {
    hotspots.clear();
    for (int n : numbers) {
        Hotspot* h = nullptr;
        if (GameManager::HotspotsGame()) {
            if (auto* m = OptionalSingleton<HotspotsGameManager>()) h = m->HotspotForID(n);
        } else if (GameManager::AroundTheWorldGame()) {
            if (auto* m = OptionalSingleton<AroundTheWorldGameManager>()) h = m->HotspotForID(n);
        } else if (GameManager::ShootoutGame()) {
            if (auto* m = OptionalSingleton<ShootoutGameManager>()) h = m->HotspotForID(n);
        }
        if (h) hotspots.push_back(h);
    }
}

int ShootoutBall::HotspotsHitNoPowerups() const {
    int n = 0;
    for (const Ref<Hotspot>& r : hotspots)
        if (Hotspot* h = r.get(); h && !h->isPowerup) ++n;
    return n;
}

int ShootoutBall::PointWorth() const {
    const int n = HotspotsHitNoPowerups();
    if (GameManager::ShootoutGame()) return n >= 1 ? 10 : 0;
    return n == 0 ? 0 : (n == 1 ? 10 : 25);
}

// Scoring a hotspot may destroy it; walk a copy so the list can change meanwhile.
void ShootoutBall::Score() {
    ForEachHotspot([](Hotspot& h) { h.Score(); });
}

void ShootoutBall::Miss() {
    ForEachHotspot([](Hotspot& h) { h.Miss(); });
}

template <class F>
void ShootoutBall::ForEachHotspot(F&& act) {
    // A copy of the list, as a hotspot may leave it; in the kept list (a nested call makes its own).
    std::vector<Ref<Hotspot>> list;
    list.swap(hotspotsActedOn_);
    list.assign(hotspots.begin(), hotspots.end());
    for (const Ref<Hotspot>& r : list)
        if (Hotspot* h = r.get()) act(*h);
    list.clear();
    list.swap(hotspotsActedOn_);
}

}  // namespace cs
