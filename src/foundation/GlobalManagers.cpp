/*
 * Keeps one root object alive across scene loads and hangs the spawned managers under it. Awake
 * settles which root survives before it spawns, and the pause handler stores launch values in
 * PlayerPrefs.
 */
#include "foundation/GlobalManagers.h"

#include "foundation/LocalClock.h"
#include "platform/content/Register.h"
#include "platform/render/RenderModule.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cs {

CS_REGISTER_COMPONENT(GlobalManagers)

void GlobalManagers::Describe(Fields<GlobalManagers>& f) {
    f.Add("general", &GlobalManagers::general)
        .Add("iOS", &GlobalManagers::iOS).Optional()  // this build spawns general and android only
        .Add("android", &GlobalManagers::android)
        .Add("mac", &GlobalManagers::mac).Optional()  // this build spawns general and android only
        .Add("web", &GlobalManagers::web).Optional();  // this build spawns general and android only
}

void GlobalManagers::TakeScreenshot() { ScreenCapture::CaptureScreenshot("Screenshot.png", 4); }

void GlobalManagers::Awake() {
    GlobalManagers* live = instance.get();
    if (live && live != this) {
        // A second root, for instance from a scene loaded again, removes itself and must return
        // here, or the managers would be spawned twice.
        Destroy(gameObject());
        return;
    }
    // Set before spawning, so code run by the new managers can already find the root.
    instance = this;
    DontDestroyOnLoad(gameObject());
    Spawn(general);
    Spawn(android);
}

void GlobalManagers::Spawn(const std::vector<Ref<GameObject>>& templates) {
    for (const Ref<GameObject>& tmpl : templates) {
        // Empty template slots are skipped, and so is a template that yields no clone.
        if (!tmpl) continue;
        GameObject* clone = Instantiate(tmpl.get());
        if (!clone) continue;
        DontDestroyOnLoad(clone);
        clone->transform()->SetParent(transform());
        const std::string& name = clone->name();
        // "(Clone)" has 7 characters, so "Sound(Clone)" becomes "Sound". The cut takes the last 7
        // characters and relies on the suffix being at the end. Names containing "SessionMManager"
        // keep it.
        if (name.find("(Clone)") != std::string::npos && name.find("SessionMManager") == std::string::npos)
            clone->SetName(name.substr(0, name.size() - 7));
    }
}

void GlobalManagers::OnApplicationPause(bool paused) {
    // Only going into the pause is handled; resuming writes nothing.
    if (!paused) return;
    const int finishedTutorial = PlayerPrefs::GetInt("FinishedTutorial", 0);
    const LocalDateTime today = LocalClock::Now();
    PlayerPrefs::SetInt("LastLaunchDate", today.year + today.month + today.day);
    // The flag is written only once the tutorial value is 1, and is never cleared here.
    if (finishedTutorial == 1) PlayerPrefs::SetInt("FirstLaunch", 1);
}

}  // namespace cs
