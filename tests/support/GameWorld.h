#pragma once
// The game as it runs: "Court Base" loaded as the first scene with a saved game type, its game
// manager launching the game by itself, and a robot finger that can play the main player.
#include <functional>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/EndGameScreen.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/Services.h"
#include "simulation/CourtManager.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Holds the preference store apart before the world opens it.
struct GamePrefs {
    PrefsSandbox sandbox;
};

class GameWorld : private GamePrefs, public TestWorld {
public:
    /// before runs with the world current just before the scene loads (saved values, service fakes).
    explicit GameWorld(GameType type, uint32_t seed = 1, const std::function<void()>& before = {})
        : TestWorld(ContentDir(), seed) {
        auto recorder = std::make_unique<RecordingAnalytics>();
        analytics = recorder.get();
        Services::Get().SetAnalytics(std::move(recorder));
        auto alertFake = std::make_unique<ScriptedAlerts>();
        alertFake->autoAnswer = false;
        alerts = alertFake.get();
        Services::Get().SetAlerts(std::move(alertFake));
        CloudPrefs::SetInt("GameType", static_cast<int>(type));
        if (before) before();
        ok_ = Load("Court Base");
    }
    bool ok() const { return ok_; }

    GameManager* gm() const { return GameManager::Current(); }
    GameState* state() const { return GameState::i(); }
    CourtManager* court() const { return CourtManager::i(); }

    /// Steps frames, the robot finger playing when playing is set.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / frameDelta + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// Steps until the condition holds (true) or the seconds run out (false).
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / frameDelta + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// Until play is on (after the start sequence).
    bool RunUntilActive(float seconds = 30.0f) {
        return RunUntil([this] { return state()->GameActive; }, seconds);
    }
    bool EndScreenShown() const {
        EndGameScreen* screen = EndGameScreen::Current();
        return screen && screen->Visible;
    }
    /// Sends a button's message to the game-manager object, as the screens do.
    void Press(const char* message) {
        In([&] { gm()->SendMessage(message); });
    }

    RobotFinger finger;
    bool playing = false;
    /// What the game reported to analytics.
    RecordingAnalytics* analytics = nullptr;
    /// Native dialogs, answered only by Press.
    ScriptedAlerts* alerts = nullptr;

private:
    void Frame() {
        // A robot that stops playing lets go of the controls, as a hand taken off the screen does.
        if (playing)
            In([this] { finger.Step(); });
        else if (fingerDown_)
            In([this] { finger.LiftAll(); });
        fingerDown_ = playing;
        Step();
    }
    bool fingerDown_ = false;
    bool ok_ = false;
};

}  // namespace cs::test
