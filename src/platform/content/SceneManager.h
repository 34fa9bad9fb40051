#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace cs {

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// A scene load in progress; routines can co_await it (it completes at the end of a frame).
class AsyncOperation {
public:
    struct State {
        bool isDone = false;
        bool failed = false;
        float progress = 0.0f;
    };
    AsyncOperation() : state_(std::make_shared<State>()) {}
    explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}
    bool isDone() const { return state_->isDone; }
    bool failed() const { return state_->failed; }
    float progress() const { return state_->progress; }

    bool await_ready() const { return state_->isDone; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOnPredicate(h, detail::WaitKind::Until, [](void* p) { return static_cast<State*>(p)->isDone; }, state_.get());
    }
    void await_resume() const {}

private:
    std::shared_ptr<State> state_;
};

/// Loads scenes from "scenes/NAME.json": single loads replace every loaded scene but the kept objects.
class SceneManager : public EngineModule {
public:
    static SceneManager& Get();

    /// Raised after a loaded scene's objects are awake, before their Start.
    static inline Event<SceneData*, LoadSceneMode> sceneLoaded;

    /// Reads the scene now and activates it at the end of this frame. A malformed file is fatal
    /// (logged, Engine::fatalError set) and returns false.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads and activates at once (start-up and tests); on failure fills error and changes nothing.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error);
    void UnloadScene(const std::string& name);

    SceneData* GetActiveScene() const { return Engine::Current().activeScene(); }
    SceneData* GetSceneByName(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(Engine::Current().scenes().size()); }

    void EndFrame() override;

private:
    struct Pending {
        std::string name;
        std::string path;
        LoadSceneMode mode;
        std::vector<Ref<GameObject>> roots;
        std::shared_ptr<AsyncOperation::State> op;
    };
    bool Prepare(const std::string& name, LoadSceneMode mode, Pending& out, std::string& error);
    void Activate(Pending& p);

    std::vector<Pending> pending_;
};

}  // namespace cs
