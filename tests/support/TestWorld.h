#pragma once
// The world fixture: a fresh engine per test, content from a fixture folder, fixed frame steps,
// a seeded generator and a captured log. Each helper acts on its own world, so a test may hold two
// (the newest is current between calls; engine().MakeCurrent() picks the other for direct calls).
#include <functional>
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "support/TestPaths.h"

namespace cs::test {

class TestWorld {
public:
    explicit TestWorld(const std::string& contentRoot = FixturesDir(), uint32_t seed = 1) {
        Random::InitState(seed);
        ContentLibrary::Get().SetRoot(contentRoot);
        engine_.GetModule<InputModule>();
        InputFeed::Reset();
    }

    Engine& engine() { return engine_; }
    /// Runs f with this world current.
    template <class F>
    auto In(F&& f) {
        WorldScope in(engine_);
        return f();
    }
    LogCapture& log() { return log_; }

    /// Loads a scene at once; fails the test with the loader's message.
    bool Load(const std::string& scene, LoadSceneMode mode = LoadSceneMode::Single) {
        WorldScope in(engine_);
        std::string error;
        bool ok = SceneManager::Get().LoadSceneNow(scene, mode, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    /// Load that is expected to fail; returns the error text.
    std::string LoadError(const std::string& scene) {
        WorldScope in(engine_);
        std::string error;
        EXPECT_FALSE(SceneManager::Get().LoadSceneNow(scene, LoadSceneMode::Single, error));
        return error;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(frameDelta);
            if (alongside) alongside();
        }
    }
    /// Steps whole frames until at least seconds of unscaled time have passed.
    void StepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / frameDelta + 0.5f);
        Step(frames < 1 ? 1 : frames);
    }

    /// Steps frames until done() holds in the world or the seconds of frames run out.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / frameDelta + 0.5f); ++frame) {
            if (In(done)) return true;
            Step();
        }
        return In(done);
    }

    GameObject* Find(std::string_view path) {
        WorldScope in(engine_);
        return GameObject::Find(path);
    }

    // Input injected now reaches the game at the start of the next Step.
    void TouchDown(int finger, Vector2 at) { In([&] { InputFeed::TouchDown(finger, at); }); }
    void TouchMove(int finger, Vector2 at) { In([&] { InputFeed::TouchMove(finger, at); }); }
    void TouchUp(int finger, Vector2 at) { In([&] { InputFeed::TouchUp(finger, at); }); }
    void Key(KeyCode k, bool down) { In([&] { InputFeed::Key(k, down); }); }

    float frameDelta = 1.0f / 60.0f;
    /// Runs after each of this world's frames: another world that plays beside it (an online
    /// opponent) steps its own frame there.
    std::function<void()> alongside;

private:
    LogCapture log_;
    Engine engine_;
};

}  // namespace cs::test
