#pragma once
// An arcade game as `courtside --headless --game Arcade` plays it: "Court Base" as it ships (the
// application managers, the HUD, the on-screen controls, the dunk bars, the game manager's own
// launch and versus sequence with the team's dressing), four bot brains and the main player's
// through the robot finger, in a fresh data folder of its own (two benchmark runs at once never
// share one). Frames are counted as play from the jump ball to the buzzer.
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/CloudPrefs.h"
#include "menus/EndGameScreen.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/GameType.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayProfile.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "support/RobotFinger.h"
#include "support/TempFolder.h"

namespace cs::bench {

/// CS_BENCH_FRAMES=N: frames of play after which a game stops (short runs for callgrind), else all.
inline int PlayFramesLimit(int fallback) {
    const char* limit = std::getenv("CS_BENCH_FRAMES");
    return limit && std::atoi(limit) > 0 ? std::atoi(limit) : fallback;
}

class ShippedGame {
public:
    explicit ShippedGame(uint32_t seed) {
        PlayerPrefs::SetDataFolder(data_.path());
        engine_ = std::make_unique<Engine>();
        Random::InitState(seed);
        ContentLibrary::Get().SetRoot(CS_CONTENT_DIR);
        engine_->GetModule<InputModule>();
        engine_->GetModule<RenderModule>().watched = false;  // as the headless game runner has it
        CloudPrefs::SetInt("GameType", static_cast<int>(GameType::Arcade));
        finger_ = std::make_unique<RobotFinger>();
        loaded_ = SceneManager::Get().LoadSceneNow("Court Base", LoadSceneMode::Single, error_);
    }
    ~ShippedGame() {
        profile_.Finish();
        finger_->LiftAll();
        engine_->SendApplicationQuit();
        finger_.reset();  // its hands come off the brain while the world is still there
        engine_.reset();
        PlayerPrefs::Close();
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }

    /// One frame: the finger, then the world's step. Under callgrind the launch, the play (jump ball to
    /// buzzer) and what follows each end a part of the profile, named by its frames (PlayProfile).
    void Step() {
        profile_.Frame(Playing());
        finger_->Step();
        engine_->Step(kFrame);
        ++frames;
        if (GameState::i()->GameActive) ++playFrames;
    }
    bool Playing() const { return GameState::i()->GameActive; }
    bool Ended() const {
        EndGameScreen* screen = EndGameScreen::Current();
        return screen && screen->Visible;
    }
    /// The end screen's replay, as `courtside --headless --game Arcade --games N` starts each game after
    /// the first: the next seed, then the button's message to the game manager.
    void Replay(uint32_t seed) {
        Random::InitState(seed);
        if (GameManager* gm = GameManager::Current()) gm->SendMessage("ReplayButtonPressed");
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    int frames = 0;      ///< every frame stepped
    int playFrames = 0;  ///< frames with the game active

private:
    test::TempFolder data_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RobotFinger> finger_;
    PlayProfile profile_;
    std::string error_;
    bool loaded_ = false;
};

}  // namespace cs::bench
