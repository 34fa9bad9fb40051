#pragma once
// The post-game screen. Here: the camera view of the versus start banner.
#include "foundation/Script.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class PostGameScreen : public Script {
    CS_COMPONENT(PostGameScreen, Script)
public:
    static void Describe(Fields<PostGameScreen>& f);

    /// The camera pose while the start banner shows.
    Ref<Transform> startGameViewTransform;

    /// The one post-game screen, or null (logs "Error: There needs to be exactly one PostGameScreen in the scene.").
    static PostGameScreen* i();
    /// The same without the log line.
    static PostGameScreen* Current();

private:
    static constexpr WorldRef<PostGameScreen> instance{};
};

}  // namespace cs
