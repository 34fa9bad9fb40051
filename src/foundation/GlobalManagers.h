#pragma once
// The persistent start-up root: spawns the application-wide managers from templates once per run
// and records the launch date when the application goes to the background.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class GlobalManagers : public Behaviour {
    CS_COMPONENT(GlobalManagers, Behaviour)
public:
    static void Describe(Fields<GlobalManagers>& f);

    /// Manager templates per platform; this build spawns general, then android.
    std::vector<Ref<GameObject>> general, iOS, android, mac, web;

    /// The live root.
    static constexpr WorldRef<GlobalManagers> instance{};

    /// Writes "Screenshot.png" in the working folder: the next frame at four times the screen's size.
    void TakeScreenshot();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void Spawn(const std::vector<Ref<GameObject>>& templates);
};

}  // namespace cs
