#pragma once
// The hotspots a ball was carried into; it prices the ball's shot in the shooting modes. Its enabled
// flag is the ball's hotspot-scoring switch.
#include <vector>

#include "foundation/Script.h"

namespace cs {

class Hotspot;

class ShootoutBall : public Script {
    CS_COMPONENT(ShootoutBall, Script)
public:
    /// Hotspots a ball is carried into between two shots, as many as its lists have room for ahead.
    static constexpr size_t kHotspotsCarried = 8;

    std::vector<Ref<Hotspot>> hotspots;

    void Add(Hotspot* h);
    void Remove(Hotspot* h);
    /// Rebuilds the list from hotspot numbers, looked up in the current mode's manager.
    void AddList(const std::vector<int>& numbers);
    int HotspotsHit() const { return static_cast<int>(hotspots.size()); }
    int HotspotsHitNoPowerups() const;
    /// 10 for one hotspot, 25 for two or more (Shootout: 10 for any), 0 for none.
    int PointWorth() const;
    int DunkPointWorth() const { return 50; }
    void Score();
    void Miss();
    void Reset() { hotspots.clear(); }

    void Awake() override;

private:
    /// Acts on each hotspot of the list as it was when called.
    template <class F>
    void ForEachHotspot(F&& act);
    std::vector<Ref<Hotspot>> hotspotsActedOn_;
};

}  // namespace cs
