/*
 * Loads small JSON scenes through TestWorld and checks what comes out: field values, template
 * instances, remapped references, error text and the loaded event. Sample carries the fields under
 * test, and its Describe gives them the names that scenes use, with Item and Shade covering nested
 * and enum values. Every test builds its own TestWorld before it touches SceneManager or
 * ContentLibrary, since the scenes loaded through them end up in that world's engine.
 */
#include <gtest/gtest.h>

#include "platform/content/Register.h"
#include "support/TestWorld.h"

namespace cs {
namespace test {
enum class Shade { Light = 0, Dark = 1 };
}
template <>
struct EnumNames<test::Shade> {
    // The texts a scene may use for a Shade. "Medium" is not among them, which is what makes the
    // bad/BadEnum scene fail.
    static constexpr EnumName<test::Shade> values[] = {{"Light", test::Shade::Light}, {"Dark", test::Shade::Dark}};
};
}  // namespace cs

namespace cs::test {

struct Item {
    std::string name;
    int value = 0;
    static void Describe(Fields<Item>& f) { f.Add("name", &Item::name).Add("value", &Item::value); }
};

class Sample : public Behaviour {
    CS_COMPONENT(Sample, Behaviour)
public:
    // The defaults of count, speed, flag and shade differ from what the Fields scene is expected
    // to give (count 0 against 3, speed 1 against 2.5), so a field that the loader skipped would
    // fail the test.
    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    Shade shade = Shade::Light;
    std::vector<int> list;
    std::vector<Item> items;
    Ref<GameObject> target;
    Ref<Sample> peer;
    Ref<GameObject> prefab;
    static void Describe(Fields<Sample>& f) {
        // These strings are the keys that scenes use and that error paths end in, as in
        // /objects/0/components/0/count. A key that matches none of them, such as "sped", is an
        // error.
        f.Add("count", &Sample::count)
            .Add("speed", &Sample::speed)
            .Add("flag", &Sample::flag)
            .Add("label", &Sample::label)
            .Add("offset", &Sample::offset)
            .Add("turn", &Sample::turn)
            .Add("tint", &Sample::tint)
            .Add("shade", &Sample::shade)
            .Add("list", &Sample::list)
            .Add("items", &Sample::items)
            .Add("target", &Sample::target)
            .Add("peer", &Sample::peer)
            .Add("prefab", &Sample::prefab);
    }
};
CS_REGISTER_COMPONENT(Sample)

namespace {

TEST(Content, FieldsOfEveryKindLoad) {
    TestWorld world;
    ASSERT_TRUE(world.Load("Fields"));
    auto* s = world.Find("Holder")->GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->label, "Perfect!");
    EXPECT_EQ(s->offset, (Vector3{1, 2, 3}));
    EXPECT_NEAR((s->turn * Vector3::forward()).x, 1.0f, 1e-5f);
    EXPECT_NEAR(s->tint.r, 1.0f, 1e-6f);
    // 0x80 is 128, and 128 / 255 is about 0.50196. Dividing by 256 would give 0.5 and fall outside
    // the tolerance.
    EXPECT_NEAR(s->tint.g, 0x80 / 255.0f, 1e-6f);
    EXPECT_EQ(s->shade, Shade::Dark);
    EXPECT_EQ(s->list, (std::vector<int>{1, 2, 3}));
    // Must stop the test on failure, because the next line reads element 1.
    ASSERT_EQ(s->items.size(), 2u);
    EXPECT_EQ(s->items[1].name, "b");
    EXPECT_EQ(s->target.get(), world.Find("Court/Floor"));
    ASSERT_TRUE(s->peer);
    EXPECT_EQ(s->peer->gameObject()->name(), "Other");
    ASSERT_TRUE(s->prefab);
    // A prefab reference leads to the template itself, not to an instance of it in the scene.
    EXPECT_TRUE(s->prefab->isTemplate());
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

TEST(Content, TemplateInstancesKeepTheirNameAndTakeOverrides) {
    TestWorld world;
    ASSERT_TRUE(world.Load("Fields"));
    GameObject* ball = world.Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<Sample>()->count, 99);             // override
    EXPECT_EQ(ball->GetComponent<Sample>()->label, "from template");  // kept
    EXPECT_EQ(ball->transform()->position(), (Vector3{0, 5, 0}));
}

TEST(Content, InstantiateRemapsReferencesInsideTheTree) {
    TestWorld world;
    ASSERT_TRUE(world.Load("Fields"));
    GameObject* tpl = ContentLibrary::Get().FindTemplate("Ball");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = Instantiate(tpl);
    GameObject* b = Instantiate(tpl);
    auto* sa = a->GetComponent<Sample>();
    EXPECT_EQ(a->name(), "Ball(Clone)");
    ASSERT_TRUE(sa->target);
    EXPECT_EQ(sa->target->transform()->parent(), a->transform());  // the clone's own child
    // Without remapping, both clones would still point at the template's child and these two would
    // be equal.
    EXPECT_NE(sa->target.get(), b->GetComponent<Sample>()->target.get());
    EXPECT_EQ(sa->peer.get(), sa);  // a reference to itself follows the copy
}

TEST(Content, MalformedFilesFailWithFileJsonPathAndProblem) {
    struct Case {
        const char* scene;
        // Matched as a substring, so a case can give just the tail of the message. Numbers in the
        // path are list positions from 0.
        const char* expected;
    } cases[] = {
        {"bad/NotJson", "bad/NotJson.json: /: not valid JSON"},
        {"bad/Missing", "bad/Missing.json: /: no such file"},
        {"bad/UnknownType", "/objects/0/components/0: unknown component type 'Nope'"},
        {"bad/UnknownField", "/objects/0/components/0/sped: unknown field 'sped'"},
        {"bad/WrongType", "/objects/0/components/0/count: expected an integer, found a string"},
        {"bad/ShortVector", "/objects/0/position: expected a list of 3 numbers"},
        {"bad/BadReference", "/objects/0/components/0/target: no object at path 'Nowhere/Thing'"},
        {"bad/UnknownTemplate", "/objects/0/template: template failed to load"},
        {"bad/BadLayer", "/objects/0/layer: layer must be 0 to 31"},
        {"bad/UnknownKey", "/objects/0/colour: unknown object key 'colour'"},
        {"bad/BadEnum", "/objects/0/components/0/shade: unknown value 'Medium'"},
        {"bad/NotAList", "/objects: expected a list, found an object"},
        {"bad/SelfTemplate", "template includes itself"},
        {"../scenes/Fields", "not a scene name"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so the check for no scenes below cannot see leftovers of the
        // case before.
        TestWorld world;
        std::string error;
        EXPECT_FALSE(SceneManager::Get().LoadSceneNow(c.scene, LoadSceneMode::Single, error)) << c.scene;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.scene << " gave: " << error;
        EXPECT_NE(error.find(std::string(c.scene) + ".json"), std::string::npos) << error;
        EXPECT_TRUE(world.engine().scenes().empty()) << c.scene;  // nothing half-loaded
    }
}

TEST(Content, SingleLoadsReplaceScenesAndRaiseTheLoadedEvent) {
    TestWorld world;
    std::vector<std::string> loaded;
    // Declared after the list it writes to, so it is destroyed first and no handler outlives that
    // list.
    Subscription sub(SceneManager::sceneLoaded, [&](SceneData* s, LoadSceneMode) { loaded.push_back(s->name); });
    ASSERT_TRUE(world.Load("Fields"));
    ASSERT_TRUE(world.Load("Second", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::Get().sceneCount(), 2);
    // True only means the load was accepted; the scenes change during the next Step. With no mode
    // given, it replaces both loaded scenes.
    EXPECT_TRUE(SceneManager::Get().LoadScene("Second"));
    EXPECT_EQ(SceneManager::Get().sceneCount(), 2);  // deferred to the end of the frame
    world.Step();
    EXPECT_EQ(SceneManager::Get().sceneCount(), 1);
    EXPECT_EQ(world.Find("Holder"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Fields", "Second", "Second"}));
}

TEST(Content, ARunTimeLoadOfAMalformedSceneIsFatal) {
    TestWorld world;
    // The refusal comes from the call itself, with no Step, and the message goes to the engine's
    // fatal error instead of an out parameter.
    EXPECT_FALSE(SceneManager::Get().LoadScene("bad/UnknownField"));
    EXPECT_NE(world.engine().fatalError().find("unknown field 'sped'"), std::string::npos);
}

}  // namespace
}  // namespace cs::test
