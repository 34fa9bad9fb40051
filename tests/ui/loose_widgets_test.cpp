// The small widgets no screen drives every game: the stand-alone countdown label, the button that shows
// itself, the drifting menu, the bar sized to a text, and the goal-tending banner the court ships.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"
#include "support/UiClick.h"
#include "ui/AutoShowButton.h"
#include "ui/ClickLog.h"
#include "ui/GoalTendingUI.h"
#include "ui/MenuScroller.h"
#include "ui/TextMeshAutoSizer2.h"
#include "ui/Timer.h"

namespace cs::test {
namespace {

class LooseWidgets : public ::testing::Test {
public:
    void TearDown() override { Time::timeScale = 1.0f; }

    static TextMesh* Text(const char* name) { return GameObject::Create(name)->AddComponent<TextMesh>(); }
    static Camera* TaggedCamera(const char* tag, const Vector3& at) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        return go->AddComponent<Camera>();
    }

    TestWorld world;
};

// The label counts game time down to zero and announces it once; a timer started at zero never does.
TEST_F(LooseWidgets, ATimerCountsGameTimeDownAndAnnouncesZeroOnce) {
    int expired = 0;
    Subscription onExpired(Timer::timerExpiredEvent, [&] { ++expired; });
    auto* timer = GameObject::Create("Timer")->AddComponent<Timer>();
    timer->text = Text("Label");
    timer->timeLeft = 2.4f;
    auto* idle = GameObject::Create("Idle Timer")->AddComponent<Timer>();
    idle->text = Text("Idle Label");
    idle->timeLeft = 0.0f;
    world.Step();
    EXPECT_EQ(timer->text->text(), "2");
    Time::timeScale = 0.5f;  // game time: a second of frames counts half a second
    world.StepSeconds(2.0f);
    EXPECT_EQ(expired, 0);
    EXPECT_NEAR(timer->timeLeft, 1.4f - 0.5f * (1.0f / 60.0f), 0.02f);
    Time::timeScale = 1.0f;
    world.StepSeconds(1.5f);
    EXPECT_EQ(expired, 1);
    EXPECT_LE(timer->timeLeft, 0.0f);
    EXPECT_EQ(timer->text->text(), "0");
    world.StepSeconds(1.0f);
    EXPECT_EQ(expired, 1) << "zero is announced once";
    EXPECT_EQ(idle->text->text(), "") << "a timer at zero writes nothing";
}

// Shown on its first frame and picked through the main camera, whatever its layer: a click through the
// interface camera's view of the same spot reaches nothing.
TEST_F(LooseWidgets, AnAutoShowButtonShowsItselfAndTakesClicksThroughTheMainCamera) {
    TaggedCamera("MainCamera", {0, 0, -10});
    TaggedCamera("UICamera", {40, 0, -10});
    auto* log = GameObject::Create("Handler")->AddComponent<ClickLog>();
    GameObject* go = GameObject::Create("Play");
    go->SetLayer(5);  // the interface layer, where a plain button would take the interface camera
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 0.1f});
    auto* button = go->AddComponent<AutoShowButton>();
    button->target = log->gameObject();
    button->messageName = "PlayPressed";
    EXPECT_FALSE(button->Visible()) << "hidden until its first frame";
    world.Step();
    EXPECT_TRUE(button->Visible());
    EXPECT_TRUE(go->GetComponent<MeshRenderer>()->enabled());
    world.StepSeconds(0.3f);  // a shown button listens after 0.2 s
    ASSERT_TRUE(ClickUi(world, go));
    EXPECT_TRUE(log->calls.empty()) << "the interface camera does not pick it";
    ASSERT_TRUE(ClickThrough(world, go, "MainCamera"));
    ASSERT_FALSE(log->calls.empty());
    EXPECT_EQ(log->calls.front(), "PlayPressed:Play");
}

// Along the world's x axis at 0.3 units a second of game time, however its parent is turned.
TEST_F(LooseWidgets, AMenuScrollerDriftsLeftAlongTheWorldAxisInGameTime) {
    GameObject* parent = GameObject::Create("Menus");
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* menu = GameObject::Create("Strip");
    menu->transform()->SetParent(parent->transform(), false);
    menu->transform()->SetPosition({1, 2, 3});
    menu->AddComponent<MenuScroller>();
    world.StepSeconds(2.0f);
    Vector3 p = menu->transform()->position();
    EXPECT_NEAR(p.x, 1.0f - 0.6f, 0.01f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    Time::timeScale = 0.5f;
    world.StepSeconds(2.0f);
    p = menu->transform()->position();
    EXPECT_NEAR(p.x, 1.0f - 0.9f, 0.01f);
}

// The bar takes the text's drawn width times the multiplier and keeps its own height and depth; with no
// text set it is left as it is.
TEST_F(LooseWidgets, TheSecondAutoSizerWidensItsBarToItsTextAndLeavesItAloneWithoutOne) {
    TextMesh* label = Text("Label");
    label->SetText("SHORT");
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetLocalScale({7, 0.5f, 2});
    auto* sizer = bar->AddComponent<TextMeshAutoSizer2>();
    GameObject* loose = GameObject::Create("Loose Bar");
    loose->transform()->SetLocalScale({7, 0.5f, 2});
    loose->AddComponent<TextMeshAutoSizer2>();
    sizer->textMesh = label;
    sizer->multiplier = 1.5f;
    world.Step();
    const float shortWidth = label->renderer()->bounds().size().x;
    ASSERT_GT(shortWidth, 0.0f);
    EXPECT_NEAR(bar->transform()->localScale().x, shortWidth * 1.5f, 1e-4f);
    EXPECT_EQ(bar->transform()->localScale().y, 0.5f);
    EXPECT_EQ(bar->transform()->localScale().z, 2.0f);
    label->SetText("A MUCH LONGER LINE");
    world.Step();
    EXPECT_GT(bar->transform()->localScale().x, shortWidth * 1.5f * 2.0f) << "it follows the text";
    EXPECT_EQ(loose->transform()->localScale(), Vector3(7, 0.5f, 2));
}

// The game's own banner: it fades away at its first frame, a call reads GOAL TENDING in white for 3 s and
// then fades, and a second call during the fade brings it back whole for 3 more seconds.
TEST(ShippedGoalTendingBanner, ACallShowsItForThreeSecondsAndACallDuringItsFadeBringsItBackWhole) {
    TestWorld world(ContentDir());
    for (const char* name : {"DunkBars", "HUD"}) Instantiate(ContentLibrary::Get().LoadTemplate(name));
    GoalTendingUI* banner = world.In([] { return FindObjectOfType<GoalTendingUI>(); });
    ASSERT_NE(banner, nullptr);
    TextMesh* text = banner->textMesh.get();
    ASSERT_NE(text, nullptr);
    Renderer* drawn = text->renderer();
    auto shownWhole = [&] {
        return banner->visible && drawn->enabled() && drawn->sharedMaterial() && drawn->sharedMaterial()->color() == Color::white();
    };
    world.StepSeconds(1.5f);
    EXPECT_FALSE(banner->visible);
    EXPECT_FALSE(drawn->enabled()) << "a banner left visible in the scene fades away";

    world.In([&] { banner->ShowGoalTending(); });
    EXPECT_EQ(text->text(), "GOAL TENDING");
    world.StepSeconds(2.9f);
    EXPECT_TRUE(shownWhole());
    world.StepSeconds(0.4f);  // 3.3 s: fading
    EXPECT_TRUE(banner->visible);
    EXPECT_LT(drawn->sharedMaterial()->color().a, 1.0f);
    world.In([&] { banner->ShowGoalTending(); });
    world.StepSeconds(1.5f);  // past the first fade's end and its hide
    EXPECT_TRUE(shownWhole()) << "the second call is seen whole: shown " << banner->visible << ", drawn " << drawn->enabled()
                              << ", alpha " << drawn->sharedMaterial()->color().a;
    world.StepSeconds(3.0f);
    EXPECT_FALSE(banner->visible);
    EXPECT_FALSE(drawn->enabled());
}

}  // namespace
}  // namespace cs::test
