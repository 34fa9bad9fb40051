#pragma once
// Small components for the start-up tests.
#include "foundation/SingletonScript.h"

namespace cs::test {

/// A scene singleton with the base's scene-loaded refresh.
class TestManager : public SingletonScript<TestManager> {
    CS_COMPONENT(TestManager, SingletonScript<TestManager>)
};

/// Counts how many managers were spawned from templates.
class SpawnCounter : public Behaviour {
    CS_COMPONENT(SpawnCounter, Behaviour)
public:
    static void Messages(MessageMap<SpawnCounter>& m) { m.On<&SpawnCounter::Ping>("Ping"); }
    static inline int awakes = 0;
    int pings = 0;
    void Awake() override { ++awakes; }
    void Ping(int n) { pings += n; }
};

}  // namespace cs::test

namespace cs::test {

/// Stands in for a renderer or collider in the hierarchy-switch tests.
class SwitchProbe : public Behaviour {
    CS_COMPONENT(SwitchProbe, Behaviour)
public:
    bool on = true;
    int changes = 0;
    Color color;
};

}  // namespace cs::test
