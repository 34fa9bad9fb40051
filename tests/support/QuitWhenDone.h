#pragma once
// A component that asks the application to quit in its quitAt-th Update and counts what the run
// still gives it. The one test file of a binary that uses it registers it (CS_REGISTER_COMPONENT).
#include "platform/content/Register.h"
#include "platform/core/Application.h"

namespace cs::test {

class QuitWhenDone : public Behaviour {
    CS_COMPONENT(QuitWhenDone, Behaviour)
public:
    static inline int updates = 0, lateUpdates = 0, quits = 0;
    int quitAt = 3;
    static void Describe(Fields<QuitWhenDone>& f) { f.Add("quitAt", &QuitWhenDone::quitAt); }
    static void ResetCounts() { updates = lateUpdates = quits = 0; }
    void Update() override {
        if (++updates == quitAt) Application::Quit();
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnApplicationQuit() override { ++quits; }
};

}  // namespace cs::test
