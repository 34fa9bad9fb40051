/*
 * Exercises HUD and menu widgets one at a time in a TestWorld, mostly built from bare objects
 * rather than a full layout. A test usually makes an inactive root, hangs labels or quads below
 * it, fills in the widget's fields and then activates the root; after that it calls Show, Hide or
 * the like and steps time to check text, visibility and position. The timing checks sit just
 * before and just after a change, so the steps within a test add up and their order matters. The
 * pause and back button tests load a scene first, because they look at the audio pool.
 */
#include <gtest/gtest.h>

#include "menus/CurrencyManager.h"
#include "menus/TitleManager.h"
#include "online/MultiplayerManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/Pointer.h"
#include "ui/BackButton.h"
#include "menus/LevelingScreen.h"
#include "modes/GameManager.h"
#include "modes/Powerup.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "support/TestWorld.h"
#include "ui/AchievementUI.h"
#include "ui/ChainUI.h"
#include "ui/ClockUI.h"
#include "ui/CoinUI.h"
#include "ui/CountdownUI.h"
#include "ui/FloatingPlayerName.h"
#include "ui/FloatingShotBar.h"
#include "ui/Header.h"
#include "ui/MultiplierUI.h"
#include "ui/NumberText.h"
#include "ui/PauseButton.h"
#include "ui/PowerupUI.h"
#include "ui/ShootingUI.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

/// Receives what the pause button forwards to the game manager.
class ForwardLog : public Behaviour {
    CS_COMPONENT(ForwardLog, Behaviour)
public:
    // Ties message names to methods. The quit message has a longer name than its method, and the
    // log stores the message name.
    static void Messages(MessageMap<ForwardLog>& m) {
        m.On<&ForwardLog::Pause>("Pause").On<&ForwardLog::Quit>("QuitButtonPressed");
    }
    // Message names in order of arrival, so one comparison checks both what came and in which
    // order.
    std::vector<std::string> calls;
    void Pause() { calls.push_back("Pause"); }
    void Quit() { calls.push_back("QuitButtonPressed"); }
};
CS_REGISTER_COMPONENT(ForwardLog)

class Hud : public ::testing::Test {
public:
    // The time scale is static and outlives the world, so a test that slows it would slow the
    // tests after it.
    void TearDown() override { Time::timeScale = 1.0f; }

    /// An object with a drawn quad, optionally under a parent.
    static GameObject* Quad(const char* name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        return go;
    }
    static TextMesh* Label(const char* name, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->AddComponent<TextMesh>();
    }
    /// A widget root that is inactive while its fields are set, so its Awake sees them.
    template <class T>
    static T* Widget(const char* name, GameObject*& root) {
        // The root is switched off before the component is added, since adding it to an active
        // object would run Awake before the caller could set a field. The caller has to activate
        // the root itself.
        root = GameObject::Create(name);
        root->SetActive(false);
        return root->AddComponent<T>();
    }
    // Reads the first renderer found on the object or below it, inactive ones included, and takes
    // it for the whole widget. There must be at least one.
    static bool Shown(GameObject* go) { return go->GetComponentInChildren<Renderer>(true)->enabled(); }
    /// Busy players of the sound pool.
    int Sounds() {
        int n = 0;
        for (auto& p : AudioManager::i()->audioObjects) n += p->enabled();
        return n;
    }

    TestWorld world;
};

TEST_F(Hud, NumbersAndClocksReadAsThePlayerSeesThem) {
    struct Number {
        double value;
        const char* text;
    };
    // Halves round away from zero, so 2.5 gives "3", and huge values are held at
    // 9,000,000,000,000,000,000 either way, which still fits a signed 64-bit integer.
    for (const Number& c : {Number{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
                            {2.5, "3"}, {1e300, "9,000,000,000,000,000,000"}, {-1e300, "-9,000,000,000,000,000,000"}}) {
        EXPECT_EQ(NumberText::N0(c.value), c.text) << c.value;
    }
    struct Clock {
        float seconds;
        const char* text;
    };
    // From a minute up the fraction is dropped and minutes never turn into hours: 125.5 gives
    // "2:05", 3600 gives "60:00", and 60000 s is 1000 minutes, written "1,000:00". Below a minute
    // whole seconds are shown, and below ten seconds tenths, which are rounded, so 9.96 gives
    // "10.0s". Negative time reads as zero.
    const Clock clocks[] = {{60.0f, "1:00"}, {59.9f, "59s"},   {10.0f, "10s"},    {9.96f, "10.0s"},  {0.04f, "0.0s"},
                            {120.0f, "2:00"}, {125.5f, "2:05"}, {3599.0f, "59:59"}, {3600.0f, "60:00"}, {60000.0f, "1,000:00"},
                            {-0.3f, "0.0s"}};
    for (const Clock& c : clocks) {
        char text[32];
        const size_t n = ClockUI::Format(c.seconds, text, sizeof text);
        // Builds the string from the returned length, so a wrong length fails as well as wrong
        // characters.
        EXPECT_EQ(std::string(text, n), c.text) << c.seconds;
    }
}

TEST_F(Hud, TheCountdownOpensPlayInTwoSecondsAndLeavesAfterFour) {
    GameObject* root;
    auto* countdown = Widget<CountdownUI>("Countdown", root);
    countdown->text = Label("Text", root->transform());
    GameObject* fire = GameObject::Create("Fire");
    fire->transform()->SetParent(root->transform(), false);
    countdown->particles = fire->AddComponent<ParticleSystem>();
    countdown->fireParticlesTransform = fire->transform();
    // A scale other than one, so the last check can tell that the text gets its own scale back and
    // not a default.
    countdown->text->transform()->SetLocalScale({2, 2, 2});
    root->SetActive(true);

    // StepSeconds counts unscaled time, so every step below is worth half in the game: 2.0 s is 1
    // s, 3.95 s is 1.975 s with the countdown still on, 4.05 s is 2.025 s with play open, and 8.05
    // s is 4.025 s with the text gone.
    Time::timeScale = 0.5f;  // its waits are game time
    countdown->Countdown();
    EXPECT_TRUE(CountdownUI::countingDown);
    EXPECT_EQ(countdown->text->text(), "Get Ready");
    EXPECT_NEAR(fire->transform()->localScale().x, 7.2f, 1e-4f);
    world.StepSeconds(2.0f);  // 1 s of game time
    EXPECT_EQ(countdown->text->text(), "Go!");
    EXPECT_NEAR(fire->transform()->localScale().x, 3.0f, 1e-4f);
    world.StepSeconds(1.95f);
    EXPECT_TRUE(CountdownUI::countingDown);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(CountdownUI::countingDown);
    // The end of the countdown does not remove the text; it stays up for about two more seconds of
    // game time.
    EXPECT_TRUE(countdown->text->renderer()->enabled());
    world.StepSeconds(4.0f);
    EXPECT_FALSE(countdown->text->renderer()->enabled());
    EXPECT_EQ(countdown->text->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(Hud, TheCoinCounterSitsLeftInGamesAndShowsTheBalanceAndLevel) {
    CurrencyManager* bank = GameObject::Create("Coins")->AddComponent<CurrencyManager>();
    // The fraction shows that the counter cuts rather than rounds: 12345.7 reads "12,345".
    bank->visibleAmount = 12345.7f;
    bank->ShouldUpdateDisplay(false);  // the shown balance holds between counts
    GameObject::Create("Level")->AddComponent<LevelingScreen>()->currentLevel = 7;
    GameObject* root;
    auto* coins = Widget<CoinUI>("Coin Counter", root);
    coins->textMesh = Label("Amount", root->transform());
    coins->levelNum = Label("Level", root->transform());
    // Show keeps the distance from the centre and picks the side: +6 on the title, -6 in a game.
    root->transform()->SetLocalPosition({-6, 4, 0});
    root->SetActive(true);
    EXPECT_FALSE(coins->Visible());
    coins->Show();
    EXPECT_EQ(root->transform()->localPosition().x, 6.0f);  // the title: right
    world.Step();
    EXPECT_EQ(coins->textMesh->text(), "12,345");
    EXPECT_EQ(coins->levelNum->text(), "LEVEL 7");
    // A game manager in the scene is what makes it a game. The side is chosen in Show, so the
    // counter has to be shown again to move.
    GameObject::Create("Game Manager")->AddComponent<GameManager>();
    coins->Show();
    EXPECT_EQ(root->transform()->localPosition().x, -6.0f);
    EXPECT_EQ(CoinUI::i(), coins);
}

TEST_F(Hud, ThePauseButtonPlaysItsClickAndForwardsOnlyWhereAGameManagerIs) {
    ASSERT_TRUE(world.Load("UiFadesAndSounds"));
    GameObject* go = Quad("Pause");
    auto* pause = go->AddComponent<PauseButton>();
    world.Step();
    // With no game manager the click still plays, and finding nobody to forward to is not logged
    // as an error.
    pause->Pause();
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(world.log().ErrorCount(), 0);

    GameObject* managerObject = GameObject::Create("Game Manager");
    managerObject->AddComponent<GameManager>();
    // Sits on the game manager's own object, so it receives the messages sent there.
    auto* log = managerObject->AddComponent<ForwardLog>();
    pause->Pause();
    pause->QuitButtonPressed();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Pause", "QuitButtonPressed"}));
    EXPECT_EQ(PauseButton::i(), pause);
}

TEST_F(Hud, SceneInstanceAccessorsWithoutAnInstanceLogAndGiveNothing) {
    EXPECT_EQ(CoinUI::i(), nullptr);
    EXPECT_EQ(PauseButton::i(), nullptr);
    EXPECT_EQ(ShootingUI::i(), nullptr);
    EXPECT_EQ(FloatingPlayerName::i(), nullptr);
    // Each accessor was called once above, so a count of one means that a failed lookup logs a
    // single error naming its own widget.
    EXPECT_EQ(world.log().Count("Error: There needs to be exactly one CoinUI in the scene."), 1);
    EXPECT_EQ(world.log().Count("Error: There needs to be exactly one PauseButton in the scene."), 1);
    EXPECT_EQ(world.log().Count("Error: There needs to be exactly one ShootingUI in the scene."), 1);
    EXPECT_EQ(world.log().Count("Error: There needs to be exactly one FloatingPlayerName in the scene."), 1);
}

TEST_F(Hud, TheShotBoxFadesThreeSecondsAfterItsLastShow) {
    GameObject* root;
    auto* box = Widget<ShootingUI>("Shooting", root);
    box->bodyText = Label("Body", root->transform());
    GameObject* coin = Quad("Coin", root->transform());
    box->coinRenderer = coin->GetComponent<Renderer>();
    root->SetActive(true);
    box->Show("Perfect!");
    EXPECT_EQ(box->bodyText->text(), "Perfect!");
    EXPECT_TRUE(box->Visible());
    world.StepSeconds(2.0f);
    // Restarts the three seconds. Counted from the first show, the box would begin to fade only
    // one second from here and be gone well before the next check.
    box->Show("Slightly Late");
    world.StepSeconds(3.3f);
    EXPECT_TRUE(box->Visible());  // 3.3 s after the second show: fading
    world.StepSeconds(0.2f);
    EXPECT_FALSE(box->Visible());
    box->Show("Early Release");
    // Hidden at once after a show, which leaves that show's timer to be cancelled; the last check
    // would catch one still running.
    box->Hide();
    world.StepSeconds(4.0f);
    EXPECT_FALSE(box->Visible());
    box->Show("Late Release");
    world.StepSeconds(1.0f);
    EXPECT_TRUE(box->Visible());  // the earlier hide left no auto-hide running
}

TEST_F(Hud, AChainBannerShowsOneRunAtATime) {
    GameObject* root;
    auto* chain = Widget<ChainUI>("Chain", root);
    chain->textMesh = Label("Text", root->transform());
    root->SetActive(true);
    chain->Show(nullptr, 10);
    EXPECT_EQ(chain->textMesh->text(), "10 SHOTS IN A ROW!");
    world.StepSeconds(4.0f);  // fading: still up
    // Ignored, because the first banner is still fading out at 4.0 s. Once visible turns false, by
    // 4.3 s, the same call is accepted.
    chain->Show(nullptr, 15);
    EXPECT_EQ(chain->textMesh->text(), "10 SHOTS IN A ROW!");
    world.StepSeconds(0.3f);
    EXPECT_FALSE(chain->visible);
    chain->Show(nullptr, 15);
    EXPECT_EQ(chain->textMesh->text(), "15 SHOTS IN A ROW!");
    // With true the banner goes at once: no time is stepped before the check.
    chain->Hide(true);
    EXPECT_FALSE(Shown(root));
}

TEST_F(Hud, TheShotBarStaysBusyUntilItsDelayedHideEnds) {
    GameObject* root;
    auto* bar = Widget<FloatingShotBar>("Shot Bar", root);
    GameObject* marker = Quad("Marker", root->transform());
    GameObject* bottom = GameObject::Create("Bottom");
    GameObject* top = GameObject::Create("Top");
    // The bar runs from y = 0 to y = 4, so a position of 1.7 would reach 6.8 unless held at the
    // top. The check expects 4.
    top->transform()->SetPosition({0, 4, 0});
    bar->barTransform = marker->transform();
    bar->bottomTransform = bottom->transform();
    bar->topTransform = top->transform();
    root->SetActive(true);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Player* first = a->AddComponent<Player>();
    Player* second = b->AddComponent<Player>();

    bar->Show(first);
    EXPECT_TRUE(Shown(root));
    bar->SetPosition(1.7f);
    EXPECT_NEAR(marker->transform()->position().y, 4.0f, 1e-4f);
    bar->HideAfterDelay();
    world.StepSeconds(0.5f);
    // The hide is still pending after 0.5 s, so the bar belongs to the first player and this show
    // is refused. By 1.1 s the player is cleared and the bar hidden.
    bar->Show(second);
    EXPECT_EQ(bar->shootingPlayer.get(), first);
    world.StepSeconds(0.6f);
    EXPECT_EQ(bar->shootingPlayer.get(), nullptr);
    EXPECT_FALSE(Shown(root));
}

TEST_F(Hud, BannersTimeTheirHidesOnTheirOwnClock) {
    GameObject* root;
    auto* powerup = Widget<PowerupUI>("Powerup", root);
    powerup->textMesh = Label("Text", root->transform());
    root->SetActive(true);
    Powerup doubled{HotspotPowerup::DoublePoints, 25.0f};
    powerup->Show(doubled);
    EXPECT_EQ(powerup->textMesh->text(), "Double Points");
    powerup->Hide(false);
    world.StepSeconds(0.5f);
    powerup->Show(doubled);  // cancels the pending hide
    // This makes 1.3 s since the first hide, the very span that is enough for the second hide
    // below, so a banner still up proves that the first one was cancelled.
    world.StepSeconds(0.8f);
    EXPECT_TRUE(powerup->Visible());
    powerup->Hide(false);
    world.StepSeconds(1.3f);
    EXPECT_FALSE(powerup->Visible());

    GameObject* multiplierRoot;
    auto* multiplier = Widget<MultiplierUI>("Multiplier", multiplierRoot);
    multiplier->textMesh = Label("Text", multiplierRoot->transform());
    multiplierRoot->SetActive(true);
    // A multiplier of one means no banner: it does not open one here, and further down it closes
    // the one showing "3x" within 0.35 s.
    multiplier->Multiplier(1);
    EXPECT_FALSE(multiplier->visible);
    multiplier->Multiplier(3);
    EXPECT_TRUE(Shown(multiplierRoot));
    EXPECT_EQ(multiplier->textMesh->text(), "3x");
    multiplier->Multiplier(1);
    world.StepSeconds(0.35f);
    EXPECT_FALSE(multiplier->visible);

    GameObject* dropRoot;
    auto* drop = Widget<AchievementUI>("Achievement", dropRoot);
    drop->text = Label("Text", dropRoot->transform());
    dropRoot->transform()->SetLocalPosition({0, 3, 0});
    dropRoot->SetActive(true);
    // Gives the banner a frame at its own place, y = 3, before it is shown.
    world.Step();
    drop->Show("250 IN HOTSPOTS");
    world.StepSeconds(0.6f);
    // The banner has arrived at its own place by 0.6 s. By 2.8 s it has left again and waits 0.75
    // above it.
    EXPECT_NEAR(dropRoot->transform()->localPosition().y, 3.0f, 1e-4f);
    world.StepSeconds(2.2f);
    EXPECT_NEAR(dropRoot->transform()->localPosition().y, 3.75f, 1e-4f);
}

TEST_F(Hud, ThePlayersNameIsCutToTheLabelAndShownForItsLength) {
    GameObject* root;
    auto* name = Widget<FloatingPlayerName>("Name", root);
    name->textLine1 = Label("Line 1", root->transform());
    name->textLine2 = Label("Line 2", root->transform());
    name->fadeOut = {name->textLine2->transform()};
    root->SetActive(true);
    Player* p = GameObject::Create("Player")->AddComponent<Player>();
    // The format marks must come out as plain characters. The label takes the first 15 characters,
    // which end in the space after "Bobby".
    p->playerName = "%s%n {0} Bobby Tables the Third of Many";
    p->transform()->SetPosition({5, 0, 2});
    world.Step();
    name->Show(p, 1.6f);
    EXPECT_EQ(name->textLine1->text(), "Player 1");
    EXPECT_EQ(name->textLine2->text(), "%s%n {0} Bobby ");
    world.Step();
    // The player stands at y = 0, so the label floats 8 above. It is read after a step, when it
    // has followed the player.
    EXPECT_NEAR(root->transform()->position().y, 8.0f, 1e-4f);
    world.StepSeconds(1.0f);
    // Without the restart the name would be gone 2.05 s after the first show, only 1.05 s from
    // here. It is still up at 1.9 s and gone at 2.05 s, which leaves time for a fade after the 1.6
    // s asked for.
    name->Show(p, 1.6f);  // restarts the count
    world.StepSeconds(1.9f);
    EXPECT_TRUE(name->Visible());
    world.StepSeconds(0.15f);
    EXPECT_FALSE(name->Visible());
}

TEST_F(Hud, AMenuHeaderDropsOntoItsPlaceAndSettlesTilted) {
    GameObject* root;
    auto* header = Widget<Header>("Title Header", root);
    Quad("Banner", root->transform());
    root->transform()->SetLocalPosition({0, 4, 0});
    root->SetActive(true);
    world.Step();
    EXPECT_FALSE(header->Visible());
    header->Show();
    EXPECT_TRUE(header->Visible());
    EXPECT_NEAR(root->transform()->localPosition().y, 5.0f, 1e-4f);
    world.StepSeconds(0.3f);
    const float reached = root->transform()->localPosition().y;
    EXPECT_LT(reached, 5.0f);
    // The resting height has to be remembered, not read from the falling header: caught at 4.6,
    // say, it would start again from 5.6 and settle at 4.6 instead of 4.
    header->Show();  // a second drop during the first starts over from a unit above its own place
    EXPECT_NEAR(root->transform()->localPosition().y, 5.0f, 1e-4f);
    world.StepSeconds(3.0f);
    EXPECT_NEAR(root->transform()->localPosition().y, 4.0f, 1e-4f);
    EXPECT_NEAR(root->transform()->localRotation().eulerAngles().z, 1.2f, 0.05f);
    EXPECT_EQ(Header::i(), header);
}

TEST_F(Hud, TheBackButtonFollowsTheTitleAndLeavesAMatchBeforeGoingBack) {
    ASSERT_TRUE(world.Load("UiFadesAndSounds"));
    UIManager* ui = UIManager::i();
    ui->backButtonCrumb = ui->swipeCrumb;  // told apart by volume: 0.9 the click, 0.7 the back sound
    GameObject* cameraObject = GameObject::Create("UI Camera");
    // The pointer reaches the button through this tagged camera together with the button's layer
    // and box collider set below.
    cameraObject->SetTag("UICamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    auto* title = GameObject::Create("Title")->AddComponent<TitleManager>();
    auto* online = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
    GameObject* go = Quad("Back");
    go->SetLayer(5);
    go->AddComponent<BoxCollider>();
    auto* back = go->AddComponent<BackButton>();
    // The button sends its message to itself, so the whole way from press to going back runs
    // through BackButton.
    back->target = go;
    back->messageName = "Back";
    world.Step(3);
    EXPECT_FALSE(back->Visible());  // the main menu has no way back
    // The state is written directly and the button reads it on the next frame, hence the step
    // before each visibility check.
    title->state = MenuState::Arcade;
    world.Step();
    EXPECT_TRUE(back->Visible());

    // Being connected is what makes going back leave the match first, which the log line below
    // confirms.
    online->connected = true;
    world.StepSeconds(0.25f);
    const Vector2 at = Pointer::On(camera, go);
    Pointer::Press(at);
    // Press and release fall in separate frames, so that the input code sees the button go down
    // before it comes up.
    world.Step();
    Pointer::Release(at);
    world.Step();
    std::vector<float> volumes;
    for (auto& p : AudioManager::i()->audioObjects)
        if (p->enabled()) volumes.push_back(p->AudioSource()->volume);
    // Volumes are gathered in pool order, so the click must have taken an earlier player than the
    // back sound, and no other sound may be playing.
    EXPECT_EQ(volumes, (std::vector<float>{0.9f, 0.7f}));
    EXPECT_EQ(world.log().Count("leaving match"), 1);  // left the match (and reset it for the next one)
    EXPECT_EQ(title->state, MenuState::Main);
    world.Step();
    EXPECT_FALSE(back->Visible());
    EXPECT_EQ(BackButton::i(), back);
}

}  // namespace
}  // namespace cs::test
