// Flying texts as a player sees them in play: while a basket's text stands at its basket (popping,
// floating up, staying) and the picture shows it, it shows whole inside the picture and clear of the
// HUD's header (the score box, the clock, the pause button); on its way to the score it shows whole
// inside the picture. In an arcade game and on both devices of an online Shootout, at the three
// window shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "modes/GameState.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "support/GameWorld.h"
#include "support/OnlinePair.h"
#include "ui/FlyingText.h"
#include "ui/FlyingTextManager.h"
#include "ui/HeaderUI.h"

namespace cs::test {
namespace {

/// A rectangle of the screen in pixels from the lower left.
struct PixelBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x1 < x0; }
    void Add(const PixelBox& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(float w, float h) const { return x0 >= 0.0f && y0 >= 0.0f && x1 <= w && y1 <= h; }
    std::string Text() const {
        char text[80];
        std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", x0, y0, x1, y1);
        return text;
    }
};

PixelBox PixelsOf(const Camera& camera, const Renderer* r) {
    PixelBox box;
    if (!r || !r->isActiveAndEnabled()) return box;
    const Vector3 lo = r->bounds().min(), hi = r->bounds().max();
    for (int k = 0; k < 8; ++k) {
        const Vector3 p = camera.WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        box.Add({p.x, p.y, p.x, p.y});
    }
    return box;
}

/// What the texts at the baskets looked like over a stretch of play.
struct TextsSeen {
    int left = 0, right = 0;  ///< frames with a text standing at the left or the right basket
    int inFlight = 0;         ///< frames with a text on its way to the score
    std::string faults;
    int faultCount = 0;

    /// Looks at every basket text standing at its basket now.
    void Look(const std::string& where) {
        FlyingTextManager* texts = FlyingTextManager::instance.get();
        const Camera* main = Camera::main();
        GameObject* tagged = GameObject::FindWithTag("UICamera");
        const Camera* ui = tagged ? tagged->GetComponent<Camera>() : nullptr;
        if (!texts || !main || !ui || !HeaderUI::Exists()) return;
        const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        for (const Ref<FlyingText>& r : texts->flyingTextPool) {
            const FlyingText* t = r.get();
            if (!t || !t->gameObject()->activeSelf() || t->type == FlyingTextType::Coin) continue;
            const bool flying = t->transform()->parent() == texts->FlyingTextPoolRoot();  // on its way to the score
            PixelBox box;
            for (const Ref<TextMesh>& label : {t->text, t->text2})
                if (label && !label->text().empty()) box.Add(PixelsOf(*main, label->renderer()));
            if (box.Empty() || !box.Overlaps({0.0f, 0.0f, w, h})) continue;  // at a basket out of view
            if (flying) {
                ++inFlight;
                if (!box.Inside(w, h))
                    Fault(where + " frame " + std::to_string(static_cast<int>(Time::frameCount)) + ": \"" + t->text->text() +
                          "\" at " + box.Text() + " runs out of the picture on its way to the score");
                continue;
            }
            ++(t->transform()->position().x < 0.0f ? left : right);
            const std::string what = where + " frame " + std::to_string(static_cast<int>(Time::frameCount)) + ": \"" + t->text->text() + "\" at " + box.Text();
            if (!box.Inside(w, h)) Fault(what + " runs out of the picture");
            for (const Renderer* panel : HeaderUI::i()->gameObject()->GetComponentsInChildren<Renderer>())
                if (const PixelBox p = PixelsOf(*ui, panel); !p.Empty() && p.Inside(w, h) && box.Overlaps(p))
                    Fault(what + " over " + panel->gameObject()->name() + " of " +
                          panel->transform()->parent()->gameObject()->name() + " at " + p.Text());
        }
    }
    void Fault(const std::string& line) {
        if (++faultCount <= 6) faults += line + "\n";
    }
};

const std::pair<int, int> kWindowShapes[] = {{1280, 720}, {800, 600}, {1280, 1024}};

std::string WindowShapeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

TEST(FlyingTextView, ABasketsTextStandsWholeInsideThePictureAndClearOfTheHeaderInAnArcadeGame) {
    for (const auto& [w, h] : kWindowShapes) {
        const std::string shape = WindowShapeName(w, h);
        SCOPED_TRACE(shape);
        GameWorld world(GameType::Arcade, 1, [w = w, h = h] { Screen::SetSize(w, h); });
        ASSERT_TRUE(world.ok());
        world.playing = true;
        ASSERT_TRUE(world.RunUntilActive());
        TextsSeen seen;
        world.RunUntil([&] { return world.In([&] { seen.Look(shape); return false; }); }, 60.0f);
        EXPECT_GT(seen.left, 0) << "no text at the left basket";
        EXPECT_GT(seen.right, 0) << "no text at the right basket";
        EXPECT_GT(seen.inFlight, 0) << "no text on its way to the score";
        EXPECT_EQ(seen.faultCount, 0) << seen.faults;
        world.In([] { Screen::SetSize(1280, 720); });
    }
}

TEST(FlyingTextView, TheShootoutsTextsStandWholeInsideThePictureAndClearOfTheHeaderOnBothDevices) {
    for (const auto& [w, h] : kWindowShapes) {
        const std::string shape = WindowShapeName(w, h);
        SCOPED_TRACE(shape);
        OnlinePair pair;
        pair.OpenTitles();
        for (OnlineSide* s : {pair.a.get(), pair.b.get()}) s->In([w = w, h = h] { Screen::SetSize(w, h); });
        pair.PressShootout();
        ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
        pair.a->playing = pair.b->playing = true;
        TextsSeen seen[2];
        pair.betweenFrames = [&] {
            pair.a->In([&] { seen[0].Look(shape + " A"); });
            pair.b->In([&] { seen[1].Look(shape + " B"); });
        };
        pair.RunUntil([&] { return !pair.a->state()->GameActive && !pair.b->state()->GameActive; }, 70.0f);
        pair.betweenFrames = nullptr;
        EXPECT_GT(seen[0].left + seen[1].left, 0) << "no text at the left basket";
        EXPECT_GT(seen[0].right + seen[1].right, 0) << "no text at the right basket";
        EXPECT_GT(seen[0].inFlight + seen[1].inFlight, 0) << "no text on its way to the score";
        for (const TextsSeen& s : seen) EXPECT_EQ(s.faultCount, 0) << s.faults;
        for (OnlineSide* s : {pair.a.get(), pair.b.get()}) s->In([] { Screen::SetSize(1280, 720); });
    }
}

}  // namespace
}  // namespace cs::test
