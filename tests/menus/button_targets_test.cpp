// Every button of the shipped scenes names a message that some component of its target answers:
// a click on a button whose target has no handler does nothing but log an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/GameWorld.h"
#include "support/ObjectPath.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

bool Answers(GameObject* target, const std::string& message) {
    for (Component* c : target->components())
        for (const MessageEntry& m : c->Type().messages)
            if (message == m.name) return true;
    return false;
}

/// "button -> message" for every button, inactive ones included, that names a message no target answers.
std::vector<std::string> Unanswered(TestWorld& world) {
    return world.In([] {
        std::vector<std::string> out;
        for (UIButton* b : FindObjectsOfType<UIButton>(true)) {
            GameObject* target = b->target.get();
            if (b->messageName.empty() || (target && Answers(target, b->messageName))) continue;
            out.push_back(PathOf(b->transform()) + " -> " + (target ? "" : "(no target) ") + b->messageName);
        }
        return out;
    });
}

TEST(ButtonTargets, EveryButtonOfTheTitleSceneReachesAHandler) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    ASSERT_TRUE(OpenTitleScene(world));
    EXPECT_EQ(Unanswered(world), std::vector<std::string>{});
}

TEST(ButtonTargets, EveryButtonOfTheCourtSceneReachesAHandler) {
    for (GameType type : {GameType::Arcade, GameType::Hotspots}) {
        GameWorld w{type, 6, [] { CloudPrefs::SetInt("FinishedTutorial", 1); }};
        ASSERT_TRUE(w.ok());
        w.Run(0.5f);
        EXPECT_EQ(Unanswered(w), std::vector<std::string>{}) << static_cast<int>(type);
    }
}

}  // namespace
}  // namespace cs::test
