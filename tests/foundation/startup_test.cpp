#include <gtest/gtest.h>

#include "PrefsSandbox.h"
#include "StartupProbes.h"
#include "foundation/Debugx.h"
#include "foundation/DebugSettings.h"
#include "foundation/DeviceManager.h"
#include "foundation/GlobalManagers.h"
#include "foundation/LocalClock.h"
#include "foundation/Script.h"
#include "platform/content/Assets.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

const std::string kNone = "There is no TestManager in this scene!";
const std::string kMany = "More than one TestManager is in the scene!";

class Singletons : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(Singletons, OneInstanceIsFoundAndCachedWithoutSearchingAgain) {
    ASSERT_TRUE(world.Load("FoundationSingleOne"));
    TestManager* m = TestManager::i();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Manager");
    EXPECT_EQ(TestManager::instance.get(), m);
    EXPECT_EQ(TestManager::i(), m);
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

TEST_F(Singletons, TwoActiveInstancesLogEveryTimeUntilOneGoes) {
    ASSERT_TRUE(world.Load("FoundationSingleTwo"));
    world.log().Clear();
    EXPECT_EQ(TestManager::i(), nullptr);
    EXPECT_EQ(TestManager::i(), nullptr);
    EXPECT_EQ(world.log().Count(kMany), 2);
    EXPECT_TRUE(TestManager::Exists());
    EXPECT_EQ(world.log().Count(kMany), 2);  // Exists neither logs nor caches
    Destroy(world.Find("Second"));
    world.Step();
    ASSERT_NE(TestManager::i(), nullptr);
    EXPECT_EQ(TestManager::i()->gameObject()->name(), "First");
}

TEST_F(Singletons, AnInactiveInstanceIsNotFound) {
    ASSERT_TRUE(world.Load("FoundationSingleNone"));
    world.log().Clear();
    EXPECT_FALSE(TestManager::Exists());
    EXPECT_EQ(TestManager::i(), nullptr);
    EXPECT_EQ(world.log().Count(kNone), 1);
}

TEST_F(Singletons, SceneLoadReResolvesTheCache) {
    ASSERT_TRUE(world.Load("FoundationSingleOne"));
    TestManager* first = TestManager::i();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world.Load("FoundationSingleTwo"));
    // The first instance died with its scene; the refresh of the new instances logged at load time.
    EXPECT_EQ(world.log().Count(kMany), 2);  // one line per enabled instance's refresh
    EXPECT_EQ(TestManager::instance.get(), nullptr);
    ASSERT_TRUE(world.Load("FoundationSingleOne"));
    TestManager* again = TestManager::instance.get();
    ASSERT_NE(again, nullptr);  // cached by the refresh, before any access
    EXPECT_EQ(again->gameObject()->name(), "Manager");
    ASSERT_TRUE(world.Load("FoundationSingleNone"));
    EXPECT_EQ(world.log().Count(kNone), 0);  // no enabled instance: no refresh ran
    EXPECT_EQ(TestManager::i(), nullptr);
    EXPECT_EQ(world.log().Count(kNone), 1);
}

TEST(SingletonWorlds, EachWorldCachesAndResolvesOnlyItsOwnInstance) {
    TestWorld a, b;
    ASSERT_TRUE(a.Load("FoundationSingleOne"));
    ASSERT_TRUE(b.Load("FoundationSingleOne"));
    TestManager* inA = a.In([] { return TestManager::i(); });
    TestManager* inB = b.In([] { return TestManager::i(); });
    ASSERT_NE(inA, nullptr);
    ASSERT_NE(inB, nullptr);
    EXPECT_NE(inA, inB);
    for (int i = 0; i < 3; ++i) {
        a.Step();
        b.Step();
        EXPECT_EQ(a.In([] { return TestManager::instance.get(); }), inA);
        EXPECT_EQ(b.In([] { return TestManager::instance.get(); }), inB);
    }
    // a's manager goes with its scene; b's cache and instance stay.
    ASSERT_TRUE(a.Load("FoundationSingleNone"));
    EXPECT_EQ(a.In([] { return TestManager::i(); }), nullptr);
    EXPECT_EQ(b.In([] { return TestManager::i(); }), inB);
}

TEST(SingletonWorlds, AWorldMadeAfterAnotherEndedCachesOnlyItsOwnInstance) {
    for (int round = 0; round < 3; ++round) {  // each world may take the memory of the one before
        TestWorld world;
        EXPECT_EQ(TestManager::instance.get(), nullptr) << round;
        ASSERT_TRUE(world.Load("FoundationSingleOne"));
        TestManager* m = TestManager::instance.get();  // cached by the load's refresh
        ASSERT_NE(m, nullptr) << round;
        EXPECT_EQ(TestManager::i(), m);
        Destroy(world.Find("Manager"));
        world.Step();
        EXPECT_EQ(TestManager::instance.get(), nullptr) << round;
        EXPECT_EQ(TestManager::i(), nullptr) << round;
        EXPECT_EQ(world.log().Count(kNone), 1) << round;
    }
}

class StartupRoot : public ::testing::Test {
protected:
    void SetUp() override { SpawnCounter::awakes = 0; }
    void TearDown() override { LocalClock::SetNow(std::nullopt); }
    PrefsSandbox prefs;
    TestWorld world;
};

TEST_F(StartupRoot, SpawnsGeneralThenAndroidOnceAndKeepsThemAcrossLoads) {
    ASSERT_TRUE(world.Load("FoundationRoot"));
    GlobalManagers* root = GlobalManagers::instance.get();
    ASSERT_NE(root, nullptr);
    const auto& children = root->transform()->children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->gameObject()->name(), "AudioManager");
    EXPECT_EQ(children[1]->gameObject()->name(), "SessionMManager(Clone)");
    EXPECT_EQ(children[2]->gameObject()->name(), "AndroidOnlyManager");
    EXPECT_EQ(SpawnCounter::awakes, 3);

    ASSERT_TRUE(world.Load("FoundationRoot"));
    world.Step();
    EXPECT_EQ(GlobalManagers::instance.get(), root);
    EXPECT_EQ(SpawnCounter::awakes, 3);
    EXPECT_EQ(FindObjectsOfType<GlobalManagers>().size(), 1u);
    EXPECT_NE(world.Find("Board"), nullptr);
    EXPECT_EQ(root->gameObject()->scene(), world.engine().keptScene());
}

/// Notes the width its camera draws at, frame by frame.
class DrawWidthProbe : public Behaviour {
    CS_COMPONENT(DrawWidthProbe, Behaviour)
public:
    std::vector<int> widths;
    void OnPreRender() override { widths.push_back(GetComponent<Camera>()->pixelWidth()); }
};
CS_REGISTER_COMPONENT(DrawWidthProbe)

TEST_F(StartupRoot, TakeScreenshotDrawsTheNextFrameAtFourTimesTheScreen) {
    ASSERT_TRUE(world.Load("FoundationRoot"));
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    auto* probe = cam->AddComponent<DrawWidthProbe>();
    world.Step();
    GlobalManagers::instance.get()->TakeScreenshot();
    world.Step(2);
    EXPECT_EQ(probe->widths, (std::vector<int>{1280, 5120, 1280}));
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_TRUE(world.log().Contains("Screenshot not written: nothing was drawn")) << "the null backend draws nothing";
}

TEST_F(StartupRoot, GoingToTheBackgroundRecordsTheLaunchDate) {
    ASSERT_TRUE(world.Load("FoundationRoot"));
    LocalClock::SetNow(LocalDateTime{2024, 3, 15, 10, 0, 0});
    world.engine().SendApplicationPause(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("LastLaunchDate"));
    world.engine().SendApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLaunchDate"), 2042);  // a plain sum of the three numbers
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstLaunch"));
    PlayerPrefs::SetInt("FinishedTutorial", 1);
    LocalClock::SetNow(LocalDateTime{2024, 4, 14, 10, 0, 0});
    world.engine().SendApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLaunchDate"), 2042);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstLaunch"), 1);
}

TEST_F(StartupRoot, PlatformAdjustersActOnceAndRemoveThemselves) {
    ASSERT_TRUE(world.Load("FoundationAdjusters"));
    world.Step();
    EXPECT_EQ(world.Find("Moved")->transform()->position(), Vector3(1, 2, 0));
    EXPECT_EQ(world.Find("Kept")->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(world.Find("Scaled")->transform()->localScale(), Vector3(1, 2, 6));
    EXPECT_EQ(world.Find("Removed"), nullptr);
    ASSERT_NE(world.Find("Stays"), nullptr);
    EXPECT_EQ(world.Find("Stays")->components().size(), 1u);  // only the Transform is left
    EXPECT_EQ(world.Find("Moved")->components().size(), 1u);
}

TEST_F(StartupRoot, DeviceManagerKeepsTheScreenAwake) {
    Screen::sleepTimeout = -2;
    Input::multiTouchEnabled = false;
    GameObject* go = GameObject::Create("Device");
    auto* dm = go->AddComponent<DeviceManager>();
    EXPECT_EQ(DeviceManager::i(), dm);
    EXPECT_EQ(Screen::sleepTimeout, -1);
    EXPECT_TRUE(Input::multiTouchEnabled);
    EXPECT_FALSE(DeviceManager::IsiPad());
}

TEST_F(StartupRoot, TheLastDeviceManagerWinsAndTheSystemVersionIsLoggedAsReturned) {
    GameObject::Create("First")->AddComponent<DeviceManager>();
    DeviceManager* second = GameObject::Create("Second")->AddComponent<DeviceManager>();
    EXPECT_EQ(DeviceManager::i(), second);
    const std::string version = DeviceManager::OSVersion();
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(world.log().Count(version), 1);
}

// The debug settings asset: its three flags from content, defaults where a file leaves them out,
// and a misspelt field is an error naming the file.
TEST_F(StartupRoot, DebugSettingsLoadFromContentAndAMisspeltFieldIsAnError) {
    struct Case {
        const char* file;
        bool ads, shotBar;
        int dunk;
    } cases[] = {{"settings/Debug.json", true, true, 1004}, {"settings/DebugEmpty.json", false, false, -1}};
    for (const Case& c : cases) {
        std::string error;
        auto settings = Assets::Load<DebugSettings>(c.file, error);
        ASSERT_TRUE(settings) << c.file << ": " << error;
        EXPECT_EQ(settings->forceShowAds, c.ads) << c.file;
        EXPECT_EQ(settings->useShotBar, c.shotBar) << c.file;
        EXPECT_EQ(settings->dunkNum, c.dunk) << c.file;
    }
    std::string error;
    EXPECT_FALSE(Assets::Load<DebugSettings>("settings/DebugBadField.json", error));
    EXPECT_NE(error.find("DebugBadField.json"), std::string::npos) << error;
    EXPECT_NE(error.find("dunkNumber"), std::string::npos) << error;
}

TEST_F(StartupRoot, InstantiateIfNotPresentFindsTheStarredCopy) {
    GameObject* tmpl = ContentLibrary::Get().LoadTemplate("AudioManager");
    GameObject* made = Script::InstantiateIfNotPresent(tmpl);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "AudioManager *");
    EXPECT_EQ(world.log().Count("creating a new of AudioManager."), 1);
    EXPECT_EQ(Script::InstantiateIfNotPresent(tmpl), made);
    EXPECT_EQ(world.log().Count("Instance of AudioManager was found."), 1);
    world.log().Clear();
    EXPECT_EQ(Script::InstantiateIfNotPresent<SpawnCounter>(tmpl), made->GetComponent<SpawnCounter>());
    EXPECT_EQ(world.log().lines().size(), 0u);
}

TEST_F(StartupRoot, ScriptComponentHelpers) {
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* low = GameObject::Create("Low");
    mid->transform()->SetParent(top->transform());
    low->transform()->SetParent(mid->transform());
    auto* a = Script::AddComponentTo<SpawnCounter>(top);
    auto* b = Script::AddComponentTo<SpawnCounter>(low);
    EXPECT_EQ(Script::GetComponentUpwardsFrom<SpawnCounter>(mid), a);
    EXPECT_EQ(Script::GetComponentUpwardsFrom<SpawnCounter>(b), b);
    EXPECT_EQ(Script::GetComponentsInChildrenFrom<SpawnCounter>(top).size(), 2u);
    mid->SetActive(false);
    EXPECT_EQ(Script::GetComponentsInChildrenFrom<SpawnCounter>(top).size(), 1u);
    EXPECT_EQ(Script::GetComponentUpwardsFrom<SpawnCounter>(low), b);
    std::vector<Component*> mixed{a, top->transform()};
    EXPECT_EQ(Script::ConvertObjectArray<SpawnCounter>(mixed).size(), 1u);
}

TEST_F(StartupRoot, MessagesToEveryObjectOrEveryObjectOfAType) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    auto* first = a->AddComponent<SpawnCounter>();
    auto* second = b->AddComponent<SpawnCounter>();
    GameObject::Create("Plain");
    EXPECT_EQ(Script::BroadcastToAll("Ping", 2), 2);
    EXPECT_EQ(Script::SendMessageToObjectsOfType<SpawnCounter>("Ping", 3), 2);
    EXPECT_EQ(first->pings, 5);
    EXPECT_EQ(second->pings, 5);
    EXPECT_EQ(Script::SendMessageToObjectsOfType<SpawnCounter>("NoSuchMessage"), 0);
    EXPECT_EQ(Script::BroadcastToAll("NoSuchMessage"), 0);
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

TEST(Debugx, WritesOnlyInDebugBuilds) {
    LogCapture log;
    Debugx::Log("hello");
    Debugx::Log("score", 3, 1.5f);
#ifdef NDEBUG
    EXPECT_EQ(log.lines().size(), 0u);
#else
    EXPECT_EQ(log.Count("hello"), 1);
    EXPECT_EQ(log.Count("score 3 1.5"), 1);
#endif
}

}  // namespace
}  // namespace cs::test
