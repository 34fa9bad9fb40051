/*
 * Runs the text helper components on real labels and reads the results back from the label's
 * string, its mesh or its bounds. A typical test builds a label, adds one component to it, changes
 * something and steps the world, because much of the components' work happens in a frame. Some
 * calls act at once, such as the letter edits and the wrapping when its component is added, and
 * those are checked without a step. Each test gets its own world, so log counts start from zero.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"
#include "ui/FlashingWord.h"
#include "ui/TalkingHead.h"
#include "ui/TextEffects.h"
#include "ui/TextMeshAutoSizer.h"
#include "ui/TextMeshOffset.h"
#include "ui/TextMeshWrapper.h"
#include "ui/UIText.h"

namespace cs::test {
namespace {

class TextHelpers : public ::testing::Test {
public:
    TextMesh* Label(const char* text, const char* name = "Label") {
        GameObject* go = GameObject::Create(name);
        TextMesh* t = go->AddComponent<TextMesh>();
        t->SetText(text);
        return t;
    }
    // Each letter owns four vertices in a row, so letter n starts at index 4n: index 4 is the
    // first corner of the second letter. The index isn't checked, so it must lie inside the
    // current text.
    static Vector3 Vertex(TextMesh* t, int i) { return t->mesh().vertices()[static_cast<size_t>(i)]; }

    TestWorld world;
};

TEST_F(TextHelpers, TheWrapperBreaksInFrontOfTheLastSpaceOfEachLine) {
    struct Case {
        const char* text;
        int lineLength;
        const char* wrapped;
    };
    // Old line breaks are dropped first, and each new one goes before a space, which then opens
    // the next line. "This is a test" has 14 characters and " sentence" would pass 15, so the
    // break falls between them; exactly 15 still fits. A word longer than the limit stays whole,
    // and a space at the very start gets no break.
    const Case cases[] = {
        {"This is a test sentence with words", 15, "This is a test\n sentence with\n words"},
        {"Fifteen chars!!", 15, "Fifteen chars!!"},
        {"Old\nbreaks go", 15, "Oldbreaks go"},
        {"Hi Supercalifragilisticexpialidocious x", 15, "Hi\n Supercalifragilisticexpialidocious\n x"},
        {"Supercalifragilisticexpialidocious", 15, "Supercalifragilisticexpialidocious"},
        {" Overlongwordrightatthestart and more", 10, " Overlongwordrightatthestart\n and more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMeshWrapper::Wrap(c.text, c.lineLength), c.wrapped);
    }
    // Adding the component wraps at once, with its default line length. As the spaces survive, a
    // second wrap finds the same words and gives the same lines.
    TextMesh* label = Label("This is a test sentence with words");
    label->gameObject()->AddComponent<TextMeshWrapper>();
    EXPECT_EQ(label->text(), "This is a test\n sentence with\n words");
    world.Step();  // the start step wraps again, from scratch
    EXPECT_EQ(label->text(), "This is a test\n sentence with\n words");
}

TEST_F(TextHelpers, UITextWritesOnlyAfterAChange) {
    TextMesh* label = Label("from content");
    auto* ui = label->gameObject()->AddComponent<UIText>();
    ui->Text("Score");
    world.Step();
    EXPECT_EQ(label->text(), "Score");
    const int rebuilds = label->rebuildCount();
    ui->Text("Score");
    EXPECT_FALSE(ui->textDirty);
    // This direct write accounts for the one extra rebuild below. If the unchanged "Score" had
    // marked the component dirty, the step would have put that text back and rebuilt once more.
    label->SetText("changed elsewhere");
    world.Step();
    EXPECT_EQ(label->text(), "changed elsewhere");
    EXPECT_EQ(label->rebuildCount(), rebuilds + 1);
}

TEST_F(TextHelpers, ABounceLiftsOneLetterAndARestartKeepsItsRestingPlace) {
    TextMesh* label = Label("JUMP");
    auto* fx = label->gameObject()->AddComponent<TextEffects>();
    // A curve held at 1 gives the full 0.2 lift at whatever moment the frame samples it.
    fx->bounceCurve = AnimationCurve::Flat({{0.0f, 1.0f}, {1.0f, 1.0f}});
    const float rest = Vertex(label, 4).y;
    fx->BounceLetter(1);
    world.Step();
    EXPECT_NEAR(Vertex(label, 4).y, rest + 0.2f, 1e-5f);
    EXPECT_NEAR(Vertex(label, 0).y, Vertex(label, 8).y, 1e-5f);  // the other letters stay
    fx->BounceLetter(1);  // mid-air: the new bounce keeps the first one's resting place
    world.Step();
    EXPECT_NEAR(Vertex(label, 4).y, rest + 0.2f, 1e-5f);
    EXPECT_EQ(fx->letterEffects.size(), 1u);

    // Letter 3 exists when its bounce starts but not after the text is cut to two letters. The
    // step logs that once and drops the entry, while letter 1 bounces on.
    fx->BounceLetter(3);
    label->SetText("JU");
    world.Step();
    EXPECT_EQ(world.log().Count("Text effect letter number is longer then the text string!"), 1);
    EXPECT_EQ(fx->letterEffects.size(), 1u);
    world.StepSeconds(1.1f);
    EXPECT_TRUE(fx->letterEffects.empty());
}

TEST_F(TextHelpers, LetterEditsSwapRotateAndIgnoreLettersOutsideTheText) {
    TextMesh* label = Label("AB");
    auto* fx = label->gameObject()->AddComponent<TextEffects>();
    const Vector3 a0 = Vertex(label, 0), b0 = Vertex(label, 4);
    const Vector2 ua = label->mesh().uv()[0];
    // Corners and texture coordinates trade places and the triangles trade with them, so only the
    // drawing order changes. Swapping again undoes it.
    fx->SwapLettersRender(0, 1);
    EXPECT_EQ(Vertex(label, 0), b0);
    EXPECT_EQ(Vertex(label, 4), a0);
    EXPECT_EQ(label->mesh().uv()[4], ua);
    EXPECT_EQ(label->mesh().GetTriangles(0)[0], 4);  // the picture stays as it was
    fx->SwapLettersRender(0, 1);

    // Vertices 0 and 2 are opposite corners, so half a turn about the letter's centre puts one
    // where the other was.
    const Vector3 v0 = Vertex(label, 0), v2 = Vertex(label, 2);
    const Vector3 centre = (v0 + v2) * 0.5f;
    fx->RotateLetter(0, 180.0f);
    EXPECT_NEAR(Vertex(label, 0).x, v2.x, 1e-4f);
    EXPECT_NEAR(Vertex(label, 0).y, v2.y, 1e-4f);
    EXPECT_NEAR(((Vertex(label, 0) + Vertex(label, 2)) * 0.5f).x, centre.x, 1e-4f);

    const std::vector<Vector3> before = label->mesh().vertices();
    fx->MoveLetter(7, {1, 1, 1});
    fx->ScaleLetter(-1, {2, 2, 2});
    fx->SwapLettersRender(0, 9);
    EXPECT_EQ(label->mesh().vertices(), before);
}

TEST_F(TextHelpers, SizersAndOffsetsFollowTheLabelsBounds) {
    TextMesh* label = Label("WIDE LABEL");
    // The quarter turn separates world axes from the label's own: an offset of 0.1 along its x
    // must show up in world y.
    label->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* bar = GameObject::Create("Bar");
    auto* sizer = bar->AddComponent<TextMeshAutoSizer>();
    sizer->textRenderer = label->renderer();
    sizer->multiplier = 2.0f;
    GameObject* tag = GameObject::Create("Tag");
    auto* offset = tag->AddComponent<TextMeshOffset>();
    offset->parent = label;
    offset->offset = {0.1f, 0, 0};
    world.Step();
    const Bounds b = label->renderer()->bounds();
    EXPECT_NEAR(bar->transform()->localScale().x, b.size().x * 2.0f, 1e-4f);
    const Vector3 p = tag->transform()->position();
    EXPECT_NEAR(p.x, b.max().x, 1e-4f);
    EXPECT_NEAR(p.y, b.center.y + 0.1f, 1e-4f);  // along the label's own x, turned to world up
}

TEST_F(TextHelpers, ATalkTypesTheMessageAndHidesAgainAfterItsLength) {
    GameObject* root = GameObject::Create("Talking Head");
    auto make = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->AddComponent<MeshFilter>();
        return go->AddComponent<MeshRenderer>();
    };
    MeshRenderer* head = make("Head");
    MeshRenderer* bubble = make("Bubble");
    TextMesh* text = Label("", "Text");
    text->transform()->SetParent(bubble->transform());
    // The object stays inactive until its references are set, so activating it can already hide
    // the head.
    root->SetActive(false);
    auto* talker = root->AddComponent<TalkingHead>();
    talker->headTransform = head->transform();
    talker->bubbleTransform = bubble->transform();
    talker->text = text;
    root->SetActive(true);
    EXPECT_FALSE(head->enabled());

    // Even an empty message holds the head on screen for between 2.3 and 2.4 s.
    RoutineHandle talk = talker->Talk("");
    EXPECT_TRUE(head->enabled());
    world.StepSeconds(2.3f);
    EXPECT_FALSE(talk.done());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(talk.done());
    EXPECT_FALSE(head->enabled());
    EXPECT_FALSE(bubble->enabled());

    // One letter stands after 0.76 s and all three by 0.91 s.
    talk = talker->Talk("Hi!");
    world.StepSeconds(0.76f);
    EXPECT_EQ(text->text(), "H");
    world.StepSeconds(0.15f);
    EXPECT_EQ(text->text(), "Hi!");
}

TEST_F(TextHelpers, AFlashShrinksFadesAndDestroysItsObject) {
    GameObject* go = GameObject::Create("Flash");
    auto* flash = go->AddComponent<FlashingWord>();
    flash->Flash("DUNK!", 2.0f, 1.0f, 0.5f);
    EXPECT_EQ(flash->word, "DUNK!");
    EXPECT_FLOAT_EQ(flash->wordScale, 2.0f);
    world.StepSeconds(0.25f);
    EXPECT_NEAR(flash->wordColor, 0.5f, 0.05f);
    // The Ref reads null once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> ref = go;
    world.StepSeconds(0.3f);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace cs::test
