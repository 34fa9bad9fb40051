// The floating labels, the shot-clock label and the colour cycle that content may place but no
// shipped scene does, each on a small widget made here.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "simulation/CourtManager.h"
#include "support/TestWorld.h"
#include "ui/FadeInAndOut.h"
#include "ui/FloatingRound.h"
#include "ui/FloatingShotAccuracy.h"
#include "ui/FloatingStreak.h"
#include "ui/FloatingTutorial.h"
#include "ui/ShotClockUI.h"

namespace cs::test {
namespace {

// Builds its widgets from empty objects instead of loading a scene. A test calls Widget first,
// hangs labels under it, sets the fields and only then activates the root, which starts the
// component with its children in place.
class FloatingLabels : public ::testing::Test {
protected:
    /// A label root, inactive while its fields are set so its creation hook sees its children.
    template <class T>
    T* Widget(const char* name) {
        // Also remembered in root, which Label and Drawn work on; a second Widget call would
        // redirect both to the new object.
        root = GameObject::Create(name);
        root->SetActive(false);
        return root->AddComponent<T>();
    }
    TextMesh* Label(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        return go->AddComponent<TextMesh>();
    }
    // Looks at one renderer below the root, including inactive objects, so at least one Label must
    // exist before it is called.
    bool Drawn() { return root->GetComponentInChildren<Renderer>(true)->enabled(); }
    CourtManager* Court() { return GameObject::Create("Court")->AddComponent<CourtManager>(); }

    TestWorld world;
    GameObject* root = nullptr;
};

TEST_F(FloatingLabels, EachFindsItsOneInstanceOrSaysThereIsNone) {
    // Without an instance the lookup returns null and logs one error naming the class; the loop
    // below checks one line for each of the four.
    EXPECT_EQ(FloatingStreak::i(), nullptr);
    EXPECT_EQ(FloatingShotAccuracy::i(), nullptr);
    EXPECT_EQ(FloatingRound::i(), nullptr);
    EXPECT_EQ(FloatingTutorial::i(), nullptr);
    for (const char* name : {"FloatingStreak", "FloatingShotAccuracy", "FloatingRound", "FloatingTutorial"})
        EXPECT_EQ(world.log().Count(std::string("Error: There needs to be exactly one ") + name + " in the scene."), 1)
            << name;
    FloatingRound* round = Widget<FloatingRound>("Round");
    round->text = Label("Text");
    root->SetActive(true);
    EXPECT_EQ(FloatingRound::i(), round);
    root->SetActive(false);
    // The instance is looked up again after the root was deactivated, and the component no longer
    // counts although it still exists.
    world.log().Clear();
    EXPECT_EQ(FloatingRound::i(), nullptr) << "disabled, it is no longer the instance";
}

TEST_F(FloatingLabels, AStreakFollowsItsPlayerForFiveSecondsAndASecondShowRestartsTheCount) {
    FloatingStreak* streak = Widget<FloatingStreak>("Streak");
    streak->textLine1 = Label("Line 1");
    root->SetActive(true);
    Player* p = GameObject::Create("Player")->AddComponent<Player>();
    p->transform()->SetPosition({5, 0, 2});
    world.Step();
    // Activating the widget does not draw it; it stays hidden until Show.
    EXPECT_FALSE(Drawn());
    streak->Show(p, 4);
    EXPECT_EQ(streak->textLine1->text(), "4 Shots");
    EXPECT_TRUE(streak->Visible());
    world.Step();
    EXPECT_NEAR(root->transform()->position().x, 5.0f, 1e-4f);
    // The player stands at height 0, so the label floats 8 units above.
    EXPECT_NEAR(root->transform()->position().y, 8.0f, 1e-4f);
    p->transform()->SetPosition({-3, 0, 1});
    // Three of the five seconds pass here. The label has followed the player to x = -3, so the
    // position is updated while it is shown and not just at Show.
    world.StepSeconds(3.0f);
    EXPECT_NEAR(root->transform()->position().x, -3.0f, 1e-4f);
    streak->Show(p, 5);
    EXPECT_EQ(streak->textLine1->text(), "5 Shots");
    // 8.2 s after the first show. Without a restart the label would have been gone at 5.38 s;
    // counted from the second show, it is still fading.
    world.StepSeconds(5.2f);
    EXPECT_TRUE(streak->Visible()) << "5 s from the second show, then 0.38 s of fade";
    // Now 5.5 s after the second show, past 5 + 0.38 s, so both the flag and the renderer are off.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(streak->Visible());
    EXPECT_FALSE(Drawn());
}

TEST_F(FloatingLabels, AShotRatingShowsThreeSecondsAndHidesAtOnceWhenAsked) {
    FloatingShotAccuracy* rating = Widget<FloatingShotAccuracy>("Rating");
    rating->text = Label("Text");
    root->SetActive(true);
    world.Step();
    rating->ShowText("Perfect!");
    EXPECT_EQ(rating->text->text(), "Perfect!");
    EXPECT_TRUE(Drawn());
    world.StepSeconds(2.0f);
    rating->ShowText("Slightly Late");  // restarts the three seconds
    // 4.9 s after the first text but 2.9 s after the second, so only a restarted count keeps it
    // visible. The next 0.2 s passes the limit of 3 s, with no fade added.
    world.StepSeconds(2.9f);
    EXPECT_TRUE(rating->Visible());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(rating->Visible());
    // Both values give the same result for this label: it is gone after one step, whereas the
    // round label below fades first when given false.
    struct Case {
        bool immediately;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        rating->ShowText("Early Release");
        rating->Hide(c.immediately);
        world.Step();
        EXPECT_FALSE(rating->Visible()) << c.immediately;
        EXPECT_FALSE(Drawn()) << c.immediately;
        // Longer than the three seconds of a show, so a timer left over from before Hide would
        // have run out within this wait.
        world.StepSeconds(3.5f);
        EXPECT_FALSE(rating->Visible()) << "no show left pending";
    }
}

TEST_F(FloatingLabels, ARoundLabelFadesBeforeItHidesUnlessToldImmediately) {
    FloatingRound* round = Widget<FloatingRound>("Round");
    round->text = Label("Text");
    root->SetActive(true);
    world.Step();
    // The second field is how long the label stays visible after Hide: nothing when hidden
    // immediately, 0.38 s of fading otherwise.
    struct Case {
        bool immediately;
        float visibleFor;
    } cases[] = {{true, 0.0f}, {false, 0.38f}};
    for (const Case& c : cases) {
        round->Show();
        EXPECT_TRUE(round->Visible());
        round->Hide(c.immediately);
        if (c.visibleFor > 0.0f) {
            // Checks on both sides of the end of the fade: at 0.33 s the label is still visible,
            // and 0.1 s later, at 0.43 s, it is gone.
            world.StepSeconds(c.visibleFor - 0.05f);
            EXPECT_TRUE(round->Visible()) << c.immediately;
        }
        world.StepSeconds(0.1f);
        EXPECT_FALSE(round->Visible()) << c.immediately;
    }
}

TEST_F(FloatingLabels, ATutorialTipSlidesInAndStaysUntilPlayHasRunForAMoment) {
    CourtManager* court = Court();
    // Play is stopped first, because the tip counts down only while the game is on.
    court->SetGameOn(false);
    FloatingTutorial* tip = Widget<FloatingTutorial>("Tip");
    tip->text = Label("Text");
    // The slide moves the text's own transform, so the checks read its local height and not that
    // of the root.
    tip->textTransform = tip->text->transform();
    root->SetActive(true);
    world.Step();
    tip->Show();
    EXPECT_TRUE(tip->Visible());
    world.Step();
    EXPECT_GT(tip->textTransform->localPosition().y, 5.0f) << "slides in from 6 units up";
    world.StepSeconds(2.0f);
    EXPECT_NEAR(tip->textTransform->localPosition().y, 0.0f, 1e-3f);
    // Seven seconds have passed without play, far longer than the tip needs once play runs, so
    // elapsed time alone does not hide it.
    world.StepSeconds(5.0f);
    EXPECT_TRUE(tip->Visible()) << "no play yet";
    court->SetGameOn(true);
    // The tip needs 0.6 s of play and 0.38 s of fade, 0.98 s together: it is visible at 0.9 s and
    // gone at 1.1 s.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(tip->Visible());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(tip->Visible()) << "0.6 s of play and 0.38 s of fade";
    EXPECT_LT(tip->textTransform->localPosition().y, 0.0f) << "sliding out downward";
}

TEST_F(FloatingLabels, TheShotClockLabelWritesWholeSecondsEveryFrameShownOrNot) {
    CourtManager* court = Court();
    GameObject* go = GameObject::Create("Shot Clock");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    ShotClockUI* clock = go->AddComponent<ShotClockUI>();
    clock->textMesh = go->AddComponent<TextMesh>();
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{18.0f, "18s"}, {9.99f, "9s"}, {0.5f, "0s"}, {1234.0f, "1,234s"}};
    for (const Case& c : cases) {
        court->SetShotClock(c.seconds);
        world.Step();
        EXPECT_EQ(clock->textMesh->text(), c.text) << c.seconds;
    }
    clock->Hide();
    EXPECT_FALSE(go->GetComponent<Renderer>()->enabled());
    // Changed while the label is hidden: the text still follows, so it is up to date when shown
    // again.
    court->SetShotClock(7.0f);
    world.Step();
    EXPECT_EQ(clock->textMesh->text(), "7s");
}

TEST_F(FloatingLabels, AColourCycleWaitsThenFadesThroughTheMiddleColourAndRepeats) {
    GameObject* go = GameObject::Create("Glow");
    go->AddComponent<MeshFilter>();
    Renderer* r = go->AddComponent<MeshRenderer>();
    FadeInAndOut* fade = go->AddComponent<FadeInAndOut>();
    // With these values one cycle lasts 2.5 s: a wait of 0.5 s, 1 s from the start to the middle
    // colour and 1 s from the middle to the end colour. The waits below add up to 0.4, 1.0, 2.0,
    // 2.8 and 3.3 s.
    fade->delay = 0.5f;
    fade->fadeTime = 2.0f;
    fade->fadeStartColor = {1, 0, 0, 1};
    fade->fadeMiddleColor = {0, 1, 0, 1};
    fade->fadeEndColor = {0, 0, 1, 0};
    // Taken before the first step, since the material keeps its own colour during the wait and
    // does not jump to the start colour.
    const Color before = r->material()->color();
    world.StepSeconds(0.4f);
    EXPECT_EQ(r->material()->color(), before) << "the wait comes first";
    world.StepSeconds(0.6f);  // 0.5 s into the first half
    // At 1.0 s red has fallen halfway from 1 to 0 while green has risen halfway from 0 to 1.
    EXPECT_NEAR(r->material()->color().r, 0.5f, 0.05f);
    EXPECT_NEAR(r->material()->color().g, 0.5f, 0.05f);
    world.StepSeconds(1.0f);  // 0.5 s into the second half
    EXPECT_NEAR(r->material()->color().g, 0.5f, 0.05f);
    EXPECT_NEAR(r->material()->color().b, 0.5f, 0.05f);
    // At 2.8 s, between the end of the second half at 2.5 s and the next start at 3.0 s.
    world.StepSeconds(0.8f);  // the second wait: the colour stays near the end colour
    const Color end = r->material()->color();
    EXPECT_GT(end.b, 0.9f);
    world.StepSeconds(0.5f);  // 0.3 s into the next first half
    // 0.3 s into the half, red is 1 - 0.3 = 0.7. The tolerance is wider because delays of up to a
    // frame add up over the waits.
    EXPECT_NEAR(r->material()->color().r, 0.7f, 0.12f) << "the cycle repeats (each wait ends on a frame)";
    // Switching the object off and on drops the running fade but leaves the colour it had reached.
    go->SetActive(false);
    go->SetActive(true);
    const Color paused = r->material()->color();
    world.StepSeconds(0.4f);
    EXPECT_EQ(r->material()->color(), paused) << "re-enabling starts again from the wait";
    world.StepSeconds(0.6f);
    // 1.0 s after re-enabling, the same point as in the first cycle, so the fade began again at
    // its start colour.
    EXPECT_NEAR(r->material()->color().r, 0.5f, 0.05f);
}

}  // namespace
}  // namespace cs::test
