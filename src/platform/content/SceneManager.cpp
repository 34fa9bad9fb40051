/*
 * Loads scenes in two steps. Prepare reads the file and builds dormant roots into a Pending;
 * Activate then unloads what a single load replaces, moves the roots into a new scene and
 * activates it. LoadSceneAsync queues the Pending for EndFrame, while LoadSceneNow runs both steps
 * at once. A malformed file therefore fails before any loaded scene is touched.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cs {

SceneManager& SceneManager::Get() { return Engine::Current().GetModule<SceneManager>(); }

bool SceneManager::Prepare(const std::string& name, LoadSceneMode mode, Pending& out, std::string& error) {
    out.name = name;
    out.mode = mode;
    // Filled in before the name check, so the error can quote the path.
    out.path = ContentLibrary::Get().FullPath("scenes/" + name + ".json");
    // Names come from content and saved data: keep them inside the scenes folder.
    if (name.empty() || !ContentLibrary::StaysInside(name)) {
        error = out.path + ": /: not a scene name";
        return false;
    }
    try {
        for (GameObject* r : BuildSceneObjects(out.path)) out.roots.emplace_back(r);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

void SceneManager::Activate(Pending& p) {
    Engine& e = Engine::Current();
    if (p.mode == LoadSceneMode::Single) {
        while (!e.scenes().empty()) e.UnloadScene(e.scenes().back().get());
        Time::timeSinceLevelLoad = 0.0;
    }
    SceneData* scene = e.CreateScene(p.name, p.path);
    if (p.mode == LoadSceneMode::Single) e.SetActiveScene(scene);
    for (Ref<GameObject>& r : p.roots)
        if (r) e.AdoptRoot(r.get(), scene);
    e.ActivateScene(scene);
    // Null for LoadSceneNow. The state is marked done before sceneLoaded is raised, so its
    // handlers already see the operation finished.
    if (p.op) {
        p.op->isDone = true;
        p.op->progress = 1.0f;
    }
    sceneLoaded.Raise(scene, p.mode);
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return !LoadSceneAsync(name, mode).failed();
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Pending p;
    std::string error;
    auto state = std::make_shared<AsyncOperation::State>();
    if (!Prepare(name, mode, p, error)) {
        Log::Error(error);
        Engine::Current().SetFatalError(error);
        state->failed = true;
        state->isDone = true;
        return AsyncOperation(state);
    }
    // Stays at 0.9 until Activate sets it to 1.
    state->progress = 0.9f;
    p.op = state;
    pending_.push_back(std::move(p));
    return AsyncOperation(state);
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error) {
    Pending p;
    if (!Prepare(name, mode, p, error)) return false;
    Activate(p);
    return true;
}

void SceneManager::EndFrame() {
    // Loads asked for while activating wait for the next frame.
    std::vector<Pending> now = std::move(pending_);
    // A moved-from vector has unspecified contents, so it is emptied before handlers run by
    // Activate can queue into it.
    pending_.clear();
    // Runs in request order: of two single loads in one frame, the second replaces the first.
    for (Pending& p : now) Activate(p);
}

void SceneManager::UnloadScene(const std::string& name) {
    if (SceneData* s = GetSceneByName(name)) Engine::Current().UnloadScene(s);
}

// The first match wins when one name is loaded twice.
SceneData* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : Engine::Current().scenes())
        if (s->name == name) return s.get();
    return nullptr;
}

}  // namespace cs
