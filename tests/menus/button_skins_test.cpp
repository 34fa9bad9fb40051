// Every button of the game's scenes, as loaded: a button's colours replace its material's colour,
// so a plain (untextured) button must list its own colour as its normal one, or a release or an
// input switch repaints it as a blank box of the listed colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/PrefsSandbox.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/ObjectPath.h"
#include "support/TestWorld.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

bool SameColour(const Color& a, const Color& b) {
    const float tol = 1.5f / 255.0f;
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

TEST(ButtonSkins, APlainButtonListsItsOwnColourFirstInEveryScene) {
    for (const char* scene : {"Court Base", "Hangar"}) {
        PrefsSandbox sandbox;
        TestWorld world(ContentDir());
        ASSERT_TRUE(world.Load(scene));
        int plain = 0;
        world.engine().ForEachRoot([&](GameObject* root) {
            for (UIButton* b : root->GetComponentsInChildren<UIButton>(true)) {
                Renderer* r = b->gameObject()->GetComponent<Renderer>();
                std::shared_ptr<Material> m = r ? r->sharedMaterial() : nullptr;
                if (!m || m->mainTexture() || b->colors.empty()) continue;
                ++plain;
                EXPECT_TRUE(SameColour(b->colors[0], m->color()))
                    << scene << ": " << PathOf(b->transform()) << " turns into a box of its first listed colour";
            }
        });
        EXPECT_GT(plain, 5) << scene;
    }
}

}  // namespace
}  // namespace cs::test
