#include "app/StartupWrites.h"

#include "platform/content/SceneManager.h"

namespace cs {

StartupWrites::StartupWrites(std::string startScene) : startScene_(std::move(startScene)) { batch_.emplace(); }

void StartupWrites::AfterFrame() {
    if (!batch_) return;
    const SceneData* active = SceneManager::Get().GetActiveScene();
    // The frame that activated the next scene ran its wake-ups; the frame after runs its starts.
    if (active && active->name != startScene_) {
        if (sawNext_) batch_.reset();
        sawNext_ = true;
    }
    if (++frames_ >= kMostFrames) batch_.reset();
}

}  // namespace cs
