/*
 * Checks the components that animate scale, position, rotation and colour, by stepping a world at
 * 60 frames a second. For most of them a static helper adds the component and returns it, the
 * caller may still change its fields before the first step, and the tween removes itself when it
 * ends, so a test can time it by counting frames until it is gone. Others stay on their object and
 * react to messages or run on, such as the screen pop and the spinners. Several tests change the
 * global time scale to tell real time from game time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "ui/AbsoluteSpinner.h"
#include "ui/BerpIn.h"
#include "ui/BerpInScreen.h"
#include "ui/BerpOnButtonClick.h"
#include "ui/BerpOut.h"
#include "ui/BerpTo.h"
#include "ui/BounceIn.h"
#include "ui/FadeColor.h"
#include "ui/FadeIn.h"
#include "ui/FadeOut.h"
#include "ui/RotateIn.h"
#include "ui/ScaleOut.h"
#include "ui/SlideIn.h"
#include "ui/Spinner.h"
#include "ui/SquashStretch.h"
#include "ui/StretchOnClick.h"
#include "ui/Stretcher.h"

namespace cs::test {
namespace {

// Compares each coordinate on its own. A failure is reported at the line in here, not at the
// caller's, which is why looping tests name their case with a trace.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
void ExpectNear(const Color& a, const Color& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

class Tweens : public ::testing::Test {
protected:
    // The time scale is static and outlives the fixture, so a slow-motion test would otherwise
    // slow down the tests after it.
    void TearDown() override { Time::timeScale = 1.0f; }
    /// An object with a renderer drawing the given shared material (a fresh red one by default).
    GameObject* Sprite(const char* name, Transform* parent = nullptr, std::shared_ptr<Material> shared = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        if (!shared) {
            shared = std::make_shared<Material>();
            shared->SetColor(Color::red());
        }
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
        return go;
    }
    // Reads the material through the renderer, so a fade that wrote to a shared material would
    // show on the other objects using it.
    static Color ColorOf(GameObject* go) { return go->GetComponent<Renderer>()->material()->color(); }
    /// Frames stepped until the object has no T left (at most limit).
    template <class T>
    int FramesUntilGone(GameObject* go, int limit = 2000) {
        // A base class as T finds any tween derived from it. A tween that never ends gives back
        // the limit instead of hanging the run, so the caller has to check the count or the end
        // state.
        int frames = 0;
        while (go->GetComponent<T>() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    TestWorld world;
};

TEST_F(Tweens, ChildHelpersStaggerTheLengthsOverAcceptedChildrenAndStartTogether) {
    struct Case {
        void (*helper)(Transform*, float, float, float);
        float lengths[3];
    };
    // The length grows by 0.2 for each accepted child: 0.4, 0.6, 0.8, or the same backwards. The
    // inactive second child gets no tween and uses up no step, so the third child has 0.6, not
    // 0.8.
    const Case cases[] = {{&BerpIn::BerpInChildren, {0.4f, 0.6f, 0.8f}}, {&BerpIn::ReverseBerpInChildren, {0.8f, 0.6f, 0.4f}}};
    for (const Case& c : cases) {
        GameObject* panel = GameObject::Create("Panel");
        GameObject* kids[4];
        for (int i = 0; i < 4; ++i) kids[i] = Sprite("Kid", panel->transform());
        kids[1]->SetActive(false);
        c.helper(panel->transform(), 0.4f, 0.01f, 0.2f);
        EXPECT_EQ(kids[1]->GetComponent<BerpIn>(), nullptr);
        GameObject* active[3] = {kids[0], kids[2], kids[3]};
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(active[k]->GetComponent<BerpIn>()->length, c.lengths[k]);
        world.Step();
        // All of them stand at the start scale after one frame: the stagger lies in the lengths,
        // not in a delay before the start.
        for (GameObject* go : active) EXPECT_NEAR(go->transform()->localScale().x, 0.01f, 1e-6f);
        Destroy(panel);
        world.Step();
    }
}

TEST_F(Tweens, RealClockTweensKeepTheirSpeedUnderPauseAndSlowMotionGameClockOnesStretch) {
    struct Case {
        bool scaleOut;
        float timeScale;
        float wallSeconds;
    };
    // BerpIn runs on the real clock and takes 0.5 s, about 30 frames, at either slow time scale.
    // ScaleOut runs on game time, so at 0.2 its 0.5 s stretch to 0.5 / 0.2 = 2.5 s, about 150
    // frames. The check allows two and a half frames either way.
    const Case cases[] = {{false, 0.001f, 0.5f}, {false, 0.2f, 0.5f}, {true, 1.0f, 0.5f}, {true, 0.2f, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaleOut " << c.scaleOut << " at " << c.timeScale);
        GameObject* go = GameObject::Create("Widget");
        Time::timeScale = c.timeScale;
        if (c.scaleOut)
            ScaleOut::ScaleOutTransform(go->transform(), 0.5f, 0.0f);
        else
            BerpIn::BerpInTransform(go->transform(), 0.5f, 0.01f);
        const int frames = FramesUntilGone<OneShotTween>(go);
        EXPECT_NEAR(frames / 60.0f, c.wallSeconds, 2.5f / 60.0f);
        // Both end at the rest scale, ScaleOut too, although it was sent towards 0.
        ExpectNear(go->transform()->localScale(), Vector3::one());
    }
}

TEST_F(Tweens, ScaleTweensEndOnTheirRulesValueAndFieldsSetAfterAddingAreUsed) {
    struct Case {
        const char* name;
        std::function<OneShotTween*(Transform*)> start;
        Vector3 end;
    };
    // Three different values, so that a mixed-up axis shows.
    const Vector3 rest{2, 3, 4};
    // The first three put the rest scale back when they end, whatever factor they were given.
    // BerpTo alone keeps its target, and with a length of 0 it still arrives there.
    const Case cases[] = {
        {"BerpIn", [](Transform* t) { return BerpIn::BerpInTransform(t, 0.3f, 0.01f); }, rest},
        {"BerpOut", [](Transform* t) { return BerpOut::BerpOutTransform(t, 0.3f, 0.0f); }, rest},
        {"ScaleOut", [](Transform* t) { return ScaleOut::ScaleOutTransform(t, 0.3f, 0.5f); }, rest},
        {"BerpTo", [](Transform* t) { return BerpTo::BerpToTransform(t, 0.3f, {5, 5, 5}); }, {5, 5, 5}},
        {"BerpTo length 0", [](Transform* t) { return BerpTo::BerpToTransform(t, 0.0f, {7, 7, 7}); }, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetLocalScale(rest);
        ASSERT_NE(c.start(go->transform()), nullptr);
        FramesUntilGone<OneShotTween>(go);
        ExpectNear(go->transform()->localScale(), c.end);
    }
    // A flat label keeps its depth: the axis flag cleared right after the helper is in place at the
    // first step.
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetLocalScale(rest);
    BerpIn::BerpInTransform(label->transform(), 0.3f, 0.01f)->scaleZ = false;
    world.Step();
    // The first step writes 0.01 of the rest scale to x and y, 2 to 0.02 and 3 to 0.03, and leaves
    // z at 4.
    ExpectNear(label->transform()->localScale(), {0.02f, 0.03f, 4.0f});
}

TEST_F(Tweens, ASecondPopMidWaySettlesAtTheRestValueNotTheMidWayOne) {
    GameObject* badge = GameObject::Create("Badge");
    badge->transform()->SetLocalScale({2, 2, 2});
    BerpIn::BerpInTransform(badge->transform(), 0.5f, 0.01f);
    world.Step(8);
    // Makes sure that the first pop is still under way; from a finished one the second would read
    // the right rest scale anyway.
    ASSERT_LT(badge->transform()->localScale().x, 1.9f);  // mid-way
    BerpIn* second = BerpIn::BerpInTransform(badge->transform(), 0.5f, 0.01f);
    // The second pop takes over the rest scale known to the first instead of reading the current
    // one. Otherwise each interrupted pop would leave the badge at a wrong size for good.
    ExpectNear(second->startScaleVec, {2, 2, 2});
    world.Step(2);
    // The first tween is gone by now, so the two never fight over the scale.
    EXPECT_EQ(badge->GetComponents<BerpIn>().size(), 1u);
    EXPECT_LT(badge->transform()->localScale().x, 0.5f);  // restarted from the rest scale
    FramesUntilGone<BerpIn>(badge);
    ExpectNear(badge->transform()->localScale(), {2, 2, 2});

    GameObject* card = GameObject::Create("Card");
    card->transform()->SetLocalPosition({1, 0, 0});
    SlideIn::SlideInTransform(card->transform(), 0.5f, {0, 3, 0});
    world.Step(10);
    // The same rule for positions: the card must settle at {1, 0, 0}, not at the point it had
    // reached when the second slide began.
    SlideIn::SlideInTransform(card->transform(), 0.5f, {0, 3, 0});
    FramesUntilGone<SlideIn>(card);
    ExpectNear(card->transform()->localPosition(), {1, 0, 0});
}

TEST_F(Tweens, DeactivatingMidWayRestoresAndTheTweenStaysIdleAfterReactivation) {
    GameObject* go = GameObject::Create("Arrow");
    RotateIn::RotateInTransform(go->transform(), 1.0f, {0, 0, 90});
    world.Step(10);
    ASSERT_GT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 10.0f);
    // The rotation is put back within this call, before any further frame.
    go->SetActive(false);
    EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 0.01f);
    go->SetActive(true);
    // 90 frames are 1.5 s, longer than the tween's whole second. It neither turns the arrow again
    // nor reaches the end at which it would remove itself.
    world.Step(90);
    EXPECT_NE(go->GetComponent<RotateIn>(), nullptr);
    EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(Tweens, FadesWorkOnOwnMaterialInstancesAndEndByTheirRules) {
    // One material for both objects, so that fading the first would tint the second if the fade
    // worked on the shared one.
    auto shared = std::make_shared<Material>();
    shared->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    GameObject* a = Sprite("A", nullptr, shared);
    GameObject* b = Sprite("B", nullptr, shared);
    ASSERT_NE(FadeOut::FadeOutTransform(a->transform(), 0.3f), nullptr);
    world.Step(5);
    EXPECT_LT(ColorOf(a).a, 1.0f);
    ExpectNear(ColorOf(b), {0.2f, 0.4f, 0.6f, 1.0f});
    FramesUntilGone<FadeOut>(a);
    EXPECT_FALSE(a->GetComponent<Renderer>()->enabled());
    ExpectNear(ColorOf(a), {0.2f, 0.4f, 0.6f, 1.0f});  // full colour when switched on again

    FadeColor* fc = FadeColor::FadeTransform(b->transform(), 0.3f, Color::white(), Color::black());
    // Reverting goes back to the start colour passed in here, white, and not to the blue that the
    // material had before the fade.
    fc->revertColor = true;
    fc->disableRenderer = true;
    FramesUntilGone<FadeColor>(b);
    ExpectNear(ColorOf(b), Color::white());
    EXPECT_FALSE(b->GetComponent<Renderer>()->enabled());
    // With no renderer to fade, the helper adds nothing and returns null.
    EXPECT_EQ(FadeColor::FadeTransform(GameObject::Create("Bare")->transform(), 1, Color::white(), Color::white()), nullptr);
}

TEST_F(Tweens, FadeInTurnsTheWholeSubtreeFromTransparentToOpaqueWhite) {
    GameObject* root = Sprite("Root");
    GameObject* child = Sprite("Child", root->transform());
    GameObject* grand = Sprite("Grand", child->transform());
    GameObject* other = Sprite("Other", root->transform());
    // The helper must switch a hidden renderer on itself, at once and not at the first step.
    root->GetComponent<Renderer>()->SetEnabled(false);
    ASSERT_NE(FadeIn::FadeInTransform(root->transform(), 1.0f), nullptr);
    EXPECT_TRUE(root->GetComponent<Renderer>()->enabled());
    world.Step();
    // The red of the materials is replaced as well: the fade runs from transparent white to opaque
    // white, down to the grandchild.
    for (GameObject* go : {root, child, grand, other}) ExpectNear(ColorOf(go), {1, 1, 1, 0});
    world.Step(30);
    EXPECT_NEAR(ColorOf(grand).a, 0.5f, 0.03f);
    // 31 frames have passed already, so this allows 63 in all for a fade of 60.
    EXPECT_LE(FramesUntilGone<FadeIn>(root), 32);
    for (GameObject* go : {root, child, grand, other}) ExpectNear(ColorOf(go), Color::white());
}

TEST_F(Tweens, HelpersRefuseMissingAndInactiveObjects) {
    GameObject* hidden = Sprite("Hidden");
    hidden->SetActive(false);
    EXPECT_EQ(BerpIn::BerpInTransform(hidden->transform(), 1, 0.01f), nullptr);
    EXPECT_EQ(FadeOut::FadeOutTransform(hidden->transform(), 1), nullptr);
    EXPECT_EQ(BounceIn::BounceInTransform(nullptr, 1, {0, 1, 0}), nullptr);
    // Looks for the base class, so no kind of tween may have been left on the object.
    EXPECT_EQ(hidden->GetComponent<OneShotTween>(), nullptr);
}

TEST_F(Tweens, ScreenPopsOnShowAndASecondShowMidWayTargetsTheMidWayScale) {
    GameObject* screen = GameObject::Create("Screen");
    // This component stays on the screen and starts over with each ShowScreen, setting 1.2 times
    // the current scale within the message itself.
    screen->AddComponent<BerpInScreen>()->length = 0.5f;
    SendMessage(screen, "ShowScreen");
    ExpectNear(screen->transform()->localScale(), {1.2f, 1.2f, 1.2f});
    world.Step(40);
    ExpectNear(screen->transform()->localScale(), Vector3::one());
    SendMessage(screen, "ShowScreen");
    // 12 frames are 0.2 s of the 0.5 s pop. The scale may then lie on either side of 1, hence the
    // absolute difference below.
    world.Step(12);
    const Vector3 midway = screen->transform()->localScale();
    EXPECT_GT(std::abs(midway.x - 1.0f), 0.01f);
    SendMessage(screen, "ShowScreen");
    ExpectNear(screen->transform()->localScale(), midway * 1.2f);
    world.Step(40);
    // Unlike the BerpIn helper, a repeated show takes the scale it finds as its new target, so an
    // interrupted pop settles at the mid-way size.
    ExpectNear(screen->transform()->localScale(), midway);
    EXPECT_NE(screen->GetComponent<BerpInScreen>(), nullptr);
}

TEST_F(Tweens, ClickAndReleaseReactions) {
    GameObject* button = GameObject::Create("Button");
    button->AddComponent<BerpOnButtonClick>();
    button->AddComponent<StretchOnClick>();
    // The message carries a flag, and only true starts the pop.
    SendMessage(button, "ClickedButton", false);
    EXPECT_EQ(button->GetComponent<BerpIn>(), nullptr);
    SendMessage(button, "ClickedButton", true);
    EXPECT_NE(button->GetComponent<BerpIn>(), nullptr);

    SendMessage(button, "ButtonUp", true);
    SendMessage(button, "ButtonUp", false);
    // Two releases, one with each flag value, leave a single Stretcher between them.
    ASSERT_EQ(button->GetComponents<Stretcher>().size(), 1u);
    EXPECT_FLOAT_EQ(button->GetComponent<Stretcher>()->startWidth, 1.15f);
    world.Step(40);
    EXPECT_EQ(button->GetComponent<Stretcher>(), nullptr);
}

TEST_F(Tweens, SquashStretchRedrawsTargetsFromTheCapturedScaleAndSurvivesAZeroTweenTime) {
    GameObject* blob = GameObject::Create("Blob");
    blob->transform()->SetLocalScale({2, 2, 2});
    auto* squash = blob->AddComponent<SquashStretch>();
    world.Step(20);
    // Targets are drawn from a range around the captured scale of 2: x from 0.75 to 1 times it, y
    // from 1 to 1.2 times it, and z is left alone. Hence the bounds here instead of exact values.
    EXPECT_GE(squash->scaleX, 1.5f);
    EXPECT_LE(squash->scaleX, 2.0f);
    // Stopping restores the captured scale at once, and activating draws new targets from it
    // without waiting for a frame.
    squash->Stop();
    ExpectNear(blob->transform()->localScale(), {2, 2, 2});
    squash->Activate();
    EXPECT_GE(squash->scaleY, 2.0f);
    EXPECT_LE(squash->scaleY, 2.4f);
    EXPECT_EQ(blob->transform()->localScale().z, 2.0f);

    squash->tweenTime = 0.0f;
    world.Step(3);  // alternates once per frame instead of spinning inside one
    EXPECT_EQ(blob->transform()->localScale().z, 2.0f);
}

TEST_F(Tweens, SpinnersTurnAboutTheirOwnOrTheWorldAxisOnTheirClock) {
    GameObject* tilted = GameObject::Create("Tilted");
    // The tilt parts the object's own up axis from the world's; upright, both spinners would turn
    // alike.
    tilted->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto* local = tilted->AddComponent<Spinner>();
    local->speed = 60;
    GameObject* flat = GameObject::Create("Flat");
    flat->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    flat->AddComponent<AbsoluteSpinner>()->speed = 60;
    Time::timeScale = 0.001f;
    world.Step(60);  // one real second
    // 60 degrees a second for 60 frames make 60 degrees, although game time has almost stopped:
    // both spinners use the real clock by default.
    EXPECT_NEAR(Quaternion::Angle(tilted->transform()->rotation(), Quaternion::Euler(90, 0, 0)), 60.0f, 0.5f);
    ExpectNear(tilted->transform()->up(), Quaternion::Euler(90, 0, 0) * Vector3::up(), 1e-3f);  // its own axis
    // The tilt points forward along the world's vertical, so a turn about the world axis leaves it
    // there, while a turn about the object's own axis would swing it away.
    ExpectNear(flat->transform()->forward(), Quaternion::Euler(0, 60, 0) * (Quaternion::Euler(90, 0, 0) * Vector3::forward()),
               1e-2f);
    // With the flag off the spinner follows game time: 60 degrees a second for one real second at
    // a scale of 0.001 come to 0.06 degrees, under the limit of 0.1.
    local->scalesWithTime = false;
    const Quaternion before = tilted->transform()->rotation();
    world.Step(60);
    EXPECT_LT(Quaternion::Angle(before, tilted->transform()->rotation()), 0.1f);
}

}  // namespace
}  // namespace cs::test
