// The world's services: defaults made on first use, notifications delivered at the input step,
// adverts framed by the application pause, and each world with services of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFolderSandbox.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "platform/services/MemoryRooms.h"
#include "platform/services/Services.h"
#include "support/TestWorld.h"

namespace cs::test {

// Keeps the pause calls in order, so a test can tell one full pause and resume, {true, false},
// from a missing or doubled call.
class PauseProbe : public Behaviour {
    CS_COMPONENT(PauseProbe, Behaviour)
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
CS_REGISTER_COMPONENT(PauseProbe)

namespace {

/// Records the advert notifications in order.
struct AdvertLog {
    // The callbacks capture this, so the log must stay where it was built; a copy or move would
    // leave them writing to the old object. Both kinds of advert write the same "closed".
    explicit AdvertLog(Adverts& a) {
        subs.emplace_back(a.rewardedVideoOpenedEvent, [this] { steps.push_back("opened"); });
        subs.emplace_back(a.rewardedVideoRewardedEvent, [this](const std::string& p) { steps.push_back("paid " + p); });
        subs.emplace_back(a.rewardedVideoClosedEvent, [this] { steps.push_back("closed"); });
        subs.emplace_back(a.interstitialShownEvent, [this] { steps.push_back("shown"); });
        subs.emplace_back(a.interstitialClosedEvent, [this] { steps.push_back("closed"); });
    }
    std::vector<std::string> steps;
    // Declared after steps and so destroyed before it: the subscriptions go first, then the vector
    // their callbacks write to.
    std::vector<Subscription> subs;
};

TEST(Services, HeadlessAdvertsCompleteAtTheNextFrameFramedByThePause) {
    DataFolderSandbox sandbox;
    TestWorld world;
    auto* probe = world.engine().CreateObject("Probe")->AddComponent<PauseProbe>();
    Adverts& adverts = Services::Get().adverts();
    AdvertLog seen(adverts);
    adverts.ShowRewardedVideo("TitleRewardBox");
    EXPECT_TRUE(seen.steps.empty());
    // Nothing is raised inside the Show call. One Step then delivers opened, paid and closed
    // together, and the probe has seen both the pause and the resume by its end.
    world.Step();
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"opened", "paid TitleRewardBox", "closed"}));
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(adverts.showing());
}

TEST(Services, AnAdvertPausesTheWorldItCoversEvenWhenAskedFromAnother) {
    DataFolderSandbox sandbox;
    LogCapture log;
    auto covered = std::make_unique<Engine>();
    auto* probe = covered->CreateObject("Probe")->AddComponent<PauseProbe>();
    Services& services = covered->GetModule<Services>();
    auto other = std::make_unique<Engine>();  // now the current world
    services.adverts().ShowInterstitial();
    // The request was made while the other world was current. The covered world has to be made
    // current again before its own Step, and its probe, not the other world, must get the pause.
    covered->MakeCurrent();
    covered->Step(1.0f / 60.0f);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    other.reset();
    covered.reset();
}

TEST(Services, TheDesktopAdvertCardCountsDownThreeSecondsOverTheGame) {
    DataFolderSandbox sandbox;
    TestWorld world;
    Services::Get().UseDesktop();
    Adverts& adverts = Services::Get().adverts();
    AdvertLog seen(adverts);
    adverts.ShowInterstitial();
    world.Step();
    GameObject* card = world.Find("Advert Card");
    ASSERT_NE(card, nullptr);
    auto* text = card->GetComponentInChildren<TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Advert\n3");
    // The card starts at 3, so two seconds later it reads 1 and the advert is still showing, with
    // no "closed" yet.
    world.StepSeconds(2.0f);
    EXPECT_EQ(text->text(), "Advert\n1");
    EXPECT_EQ(seen.steps, std::vector<std::string>{"shown"});
    EXPECT_TRUE(adverts.showing());
    // 2.0 + 1.1 = 3.1 seconds, just past the three the card counts, which leaves a small margin
    // for frame rounding.
    world.StepSeconds(1.1f);
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_EQ(world.Find("Advert Card"), nullptr);
}

TEST(Services, EachWorldHasItsOwnServicesAndRoomMessagesArriveAtTheInputStep) {
    DataFolderSandbox sandbox;
    LogCapture log;
    auto first = std::make_unique<Engine>();
    Services& a = first->GetModule<Services>();
    auto second = std::make_unique<Engine>();
    Services& b = second->GetModule<Services>();
    EXPECT_NE(&a, &b);
    auto [ra, rb] = MemoryRooms::CreatePair();
    a.SetRooms(std::move(ra));
    b.SetRooms(std::move(rb));
    std::vector<std::vector<uint8_t>> got;
    // The span is only a view of the message, so the callback copies the bytes out to compare them
    // later.
    Subscription s(b.rooms().messageReceivedEvent,
                   [&](const std::string&, std::span<const uint8_t> m) { got.emplace_back(m.begin(), m.end()); });
    // Two engines are alive, so each is made current before it steps.
    auto step = [&](Engine& e) {
        e.MakeCurrent();
        e.Step(1.0f / 60.0f);
    };
    // Both sides open the selector and both worlds step before anything is sent; the send is then
    // asserted to succeed.
    a.rooms().ShowPlayerSelector(1, 1, 3);
    b.rooms().ShowPlayerSelector(1, 1, 3);
    step(*first);
    step(*second);
    ASSERT_TRUE(a.rooms().SendReliableToAll(std::vector<uint8_t>{4, 2}));
    EXPECT_TRUE(got.empty());
    // The receiver's own Step delivers the message: sending alone leaves got empty.
    step(*second);
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{{4, 2}}));
    // The subscription is dropped before the world that owns its event is destroyed.
    s.Reset();
    second.reset();
    first.reset();
}

TEST(Services, DefaultsKeepTheirFilesInTheDataFolder) {
    DataFolderSandbox sandbox;
    TestWorld world;
    Services& s = Services::Get();
    // Each service is used once before its file is looked for, since the defaults are made on
    // first use.
    s.analytics().LogEvent("Game Start", {{"GameType", "GameTypeHotspots"}});
    s.achievements().ReportProgress("500_IN_HOTSPOTS", 100);
    s.leaderboards().SubmitScore("HOTSPOTS_SCORE", 600, "");
    EXPECT_TRUE(std::filesystem::exists(sandbox.path() + "/analytics.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(sandbox.path() + "/services.db"));
    EXPECT_TRUE(s.signIn().IsSignedIn());
    // The default opener must refuse a file URL and report it by returning false.
    EXPECT_FALSE(s.urlOpener().OpenURL("file:///etc/passwd"));
}

}  // namespace
}  // namespace cs::test
