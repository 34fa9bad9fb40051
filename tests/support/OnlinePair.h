#pragma once
// Two copies of the game in one process, joined by an in-memory room link: each world has its own
// signed-in player, scripted alerts and room endpoint, opens the title through the start scene and
// plays through its own interface. The worlds step in turn, A then B, one frame each.
#include <functional>
#include <memory>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "online/MultiplayerManager.h"
#include "platform/render/Camera.h"
#include "platform/services/MemoryRooms.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/Services.h"
#include "support/Pointer.h"
#include "support/RobotFinger.h"
#include "support/SkewedRooms.h"
#include "support/TestWorld.h"

namespace cs::test {

class OnlineSide {
public:
    /// skewSeconds: how much later this world started than the link's clock (its real time runs ahead).
    OnlineSide(uint32_t seed, std::unique_ptr<Rooms> rooms, const std::string& name, double skewSeconds)
        : world(std::make_unique<TestWorld>(ContentDir(), seed)) {
        memory = dynamic_cast<MemoryRooms*>(rooms.get());
        world->In([&] {
            Services& s = Services::Get();
            auto in = std::make_unique<ScriptedSignIn>();
            in->player = {name + "-id", name};
            in->SetSignedIn(true);
            signIn = in.get();
            s.SetSignIn(std::move(in));
            auto answers = std::make_unique<ScriptedAlerts>();
            answers->autoAnswer = false;
            alerts = answers.get();
            s.SetAlerts(std::move(answers));
            s.SetAnalytics(std::make_unique<RecordingAnalytics>());
            if (rooms) {
                auto skewed = std::make_unique<SkewedRooms>(std::move(rooms), skewSeconds);
                sent = skewed.get();
                s.SetRooms(std::move(skewed));
            }
        });
    }

    template <class F>
    auto In(F&& f) {
        return world->In(std::forward<F>(f));
    }
    MultiplayerManager* online() {
        return In([] { return MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr; });
    }
    GameState* state() { return In([] { return GameState::i(); }); }
    /// The title's launch sequence has run to its end.
    bool TitleLaunched() {
        return In([] {
            TitleManager* title = FindObjectOfType<TitleManager>();
            return title && title->RunningRoutineCount("LaunchHelper") == 0;
        });
    }
    /// A click on the interface object at path, through the interface camera.
    void Click(const std::string& path) {
        Vector2 at;
        In([&] {
            GameObject* go = GameObject::Find(path);
            GameObject* ui = GameObject::FindWithTag("UICamera");
            ASSERT_TRUE(go && ui) << path;
            at = Pointer::On(ui->GetComponent<Camera>(), go);
            Pointer::Press(at);
        });
        pressed_ = at;
        releaseIn_ = 2;
    }
    void Frame() {
        if (playing)
            In([this] { finger.Step(); });
        world->Step();
        if (releaseIn_ > 0 && --releaseIn_ == 0) In([this] { Pointer::Release(pressed_); });
    }

    std::unique_ptr<TestWorld> world;
    /// The in-memory endpoint when the side has one.
    MemoryRooms* memory = nullptr;
    /// The endpoint the world uses, with its counts of what it sent.
    SkewedRooms* sent = nullptr;
    ScriptedSignIn* signIn = nullptr;
    ScriptedAlerts* alerts = nullptr;
    RobotFinger finger;
    bool playing = false;

private:
    Vector2 pressed_;
    int releaseIn_ = 0;
};

class OnlinePair {
public:
    struct Options {
        MemoryRoomSettings link;
        /// B's world starts this many seconds after A's, so their real clocks differ by it.
        float startGap = 0.0f;
        uint32_t seedA = 11, seedB = 22;
    };

    OnlinePair() : OnlinePair(Options{}) {}
    explicit OnlinePair(const Options& o) {
        auto [first, second] = MemoryRooms::CreatePair(o.link);
        Make(o, std::move(first), std::move(second));
    }
    /// Two worlds on other room endpoints (a room server over ENet, say); each makes its own one with
    /// its world current.
    OnlinePair(const Options& o, const std::function<std::unique_ptr<Rooms>()>& makeA,
               const std::function<std::unique_ptr<Rooms>()>& makeB) {
        a = std::make_unique<OnlineSide>(o.seedA, nullptr, "Ann", 0.0);
        a->In([&] { Services::Get().SetRooms(makeA()); });
        b = std::make_unique<OnlineSide>(o.seedB, nullptr, "Bob", 0.0);
        b->In([&] { Services::Get().SetRooms(makeB()); });
        a->In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            a->Frame();
            if (betweenSides) betweenSides();
            b->Frame();
            if (betweenFrames) betweenFrames();
        }
    }
    /// Runs after each pair of frames (a real network's wall-clock pause, say).
    std::function<void()> betweenFrames;
    /// Runs between A's frame and B's (with betweenFrames, a pause after each side's frame).
    std::function<void()> betweenSides;
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    /// Both titles open on their main menus, past the camera's pan.
    void OpenTitles() {
        for (OnlineSide* s : {a.get(), b.get()}) {
            ASSERT_TRUE(s->world->Load("Start"));
            s->world->Step();
            ASSERT_TRUE(s->world->Load("Hangar"));
        }
        Run(2.5f);
        // The first launch pans the camera in before the main menu takes presses.
        ASSERT_TRUE(RunUntil([&] { return a->TitleLaunched() && b->TitleLaunched(); }, 20.0f));
        Run(1.5f);  // the main menu slides in
    }
    /// Both players press Multiplayer, then Shootout.
    void PressShootout() {
        for (OnlineSide* s : {a.get(), b.get()}) s->Click("3D Menus/Main/Multiplayer");
        Run(1.5f);
        for (OnlineSide* s : {a.get(), b.get()}) s->Click("Menus/Multiplayer/Shootout");
        Step(3);
    }
    /// Both devices are playing their game.
    bool BothPlaying() { return a->state()->GameActive && b->state()->GameActive; }

    PrefsSandbox sandbox;
    std::unique_ptr<OnlineSide> a, b;

private:
    void Make(const Options& o, std::unique_ptr<Rooms> first, std::unique_ptr<Rooms> second) {
        a = std::make_unique<OnlineSide>(o.seedA, std::move(first), "Ann", o.startGap);
        a->In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
        a->world->StepSeconds(o.startGap);
        b = std::make_unique<OnlineSide>(o.seedB, std::move(second), "Bob", 0.0);
    }
};

}  // namespace cs::test
