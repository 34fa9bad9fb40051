// libFuzzer target for the online messages: an input is a run of message bodies, each a one-byte
// length and its bytes, as a peer could send them. Every body goes through the checked reader of
// every layout, then all of them through the online manager of a live Shootout (the game loaded
// once, the match marked active), a frame after each few. Any crash, hang or sanitizer report is a
// fault; dropped messages and their log lines are the expected answer to bad input. After every body
// and frame the game must still make sense (Oracle): every player and ball inside the court's box,
// scores moved only by what a basket is worth and only on the peer's side, the local player just
// as it was before the peer's message, and no stunned player still in a shot.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "foundation/CloudPrefs.h"
#include "modes/GameType.h"
#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "modes/GameState.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"

namespace {

using AllLayouts =
    std::tuple<cs::OpponentReadyPacket, cs::OpponentReadyAckPacket, cs::MatchStartTimePacket, cs::TimeRequestPacket,
               cs::PlayerUpdatePacket, cs::StartRoundPacket, cs::StartTurnPacket, cs::ShootingSpotPacket,
               cs::GrabBallPacket, cs::ShootJumpPacket, cs::ShootReleasePacket, cs::DunkPacket, cs::DunkReleasePacket,
               cs::ScorePacket, cs::StunPacket, cs::TauntPacket, cs::PassPacket, cs::GameEndPacket>;

void ReadEveryLayout(std::span<const uint8_t> body) {
    std::apply([&](auto... m) { (cs::ReadPacket(body, m), ...); }, AllLayouts{});
    cs::ByteStream s(body);
    std::string text;
    while (s.Deserialize(text)) {}
}

/// The game in an online Shootout, made on the first input and kept: loading it per input would
/// leave no time for the inputs.
struct LiveGame {
    LiveGame() {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / ("courtside-online-fuzz-" + std::to_string(getpid()));
        cs::PlayerPrefs::SetDataFolder(data.string());
        cs::Random::InitState(1);
        cs::ContentLibrary::Get().SetRoot(CS_FUZZ_CONTENT);
        engine.GetModule<cs::InputModule>();
        engine.GetModule<cs::RenderModule>();
        cs::CloudPrefs::SetInt("GameType", static_cast<int>(cs::GameType::ShootoutMP));
        std::string error;
        cs::SceneManager::Get().LoadSceneNow("Court Base", cs::LoadSceneMode::Single, error);
        for (int f = 0; f < 120; ++f) engine.Step(1.0f / 60.0f);
    }
    cs::Engine engine;
};

[[noreturn]] void Violated(const std::string& what) {
    std::fprintf(stderr, "online_fuzz: the game no longer makes sense: %s\n", what.c_str());
    std::abort();
}

std::string At(const cs::Vector3& p) {
    return " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

/// What a peer's message may and may not change, checked after every body and frame.
class Oracle {
public:
    /// Taken before a body is handled.
    void Before() {
        cs::CourtManager* court = cs::CourtManager::Exists() ? cs::CourtManager::i() : nullptr;
        ours_ = court ? court->OurScore() : 0;
        theirs_ = court ? court->OpponentScore() : 0;
        local_ = Local();
        gameOn_ = court && court->GameOn();
    }
    /// After one body: the local player untouched (unless the peer ended the game: leaving, or its
    /// clock ran out), and at most one basket's worth for the peer.
    void AfterBody() {
        cs::CourtManager* court = cs::CourtManager::Exists() ? cs::CourtManager::i() : nullptr;
        const bool ended = gameOn_ && !(court && court->GameOn());
        if (!ended && !(Local() == local_)) Violated("a peer's message changed the local player");
        CheckScores(true);
        CheckBox();
    }
    /// After a frame: play goes on, so the local player may move; the rest holds.
    void AfterFrame() {
        CheckScores(false);
        CheckBox();
        CheckShots();
    }

private:
    struct LocalState {
        cs::Vector3 at;
        float dunkPower = 0.0f;
        int state = 0;
        bool holds = false;
        bool operator==(const LocalState&) const = default;
    };
    static LocalState Local() {
        cs::Player* p = cs::GameState::i()->MainPlayer().get();
        if (!p) return {};
        return {p->transform()->position(), p->DunkPower(), static_cast<int>(p->GetState()), p->HoldsBall()};
    }
    void CheckScores(bool oneBody) {
        cs::CourtManager* court = cs::CourtManager::Exists() ? cs::CourtManager::i() : nullptr;
        if (!court) return;
        const int ours = court->OurScore(), theirs = court->OpponentScore();
        if (ours != ours_) Violated("the local side's score moved with nobody of it scoring");
        const int moved = theirs - theirs_;
        bool legal = moved >= 0;
        if (oneBody) {
            legal = false;
            for (int worth : {0, 1, 2, 3, 10, 25, 50}) legal = legal || moved == worth;
        }
        if (!legal) Violated("the peer's score moved by an amount no basket is worth");
        theirs_ = theirs;
    }
    /// A stunned player has lost his ball and his shot with it: the game's end waits for every shot
    /// under way, so one kept alive by a stun would keep the game from ever ending.
    static void CheckShots() {
        for (const cs::Ref<cs::Player>& r : cs::GameState::i()->Players)
            if (const cs::Player* p = r.get(); p && p->IsStunned() && p->IsShooting())
                Violated("player " + std::to_string(p->PlayerNum()) + " is stunned and still in a shot");
    }
    static void CheckBox() {
        cs::Court* c = cs::Court::current();
        const float hw = (c ? c->width : 100.0f) * 0.5f, hd = (c ? c->depth : 50.0f) * 0.5f;
        const auto inside = [&](const cs::Vector3& p, float margin, float top) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::abs(p.x) <= hw + margin &&
                   std::abs(p.z) <= hd + margin && p.y >= -margin && p.y <= top;
        };
        // A player may jump (6.5 at most) from the highest place a message may put him.
        for (const cs::Ref<cs::Player>& r : cs::GameState::i()->Players)
            if (cs::Player* p = r.get(); p && !inside(p->transform()->position(), 0.5f, cs::Court::kPlayableHeight + 10.0f))
                Violated("player " + std::to_string(p->PlayerNum()) + " left the court's box" + At(p->transform()->position()));
        // A ball in play flies higher than anyone jumps and may bounce off the floor's edge.
        if (cs::BallManager* balls = cs::BallManager::Exists() ? cs::BallManager::i() : nullptr)
            for (const cs::Ref<cs::Ball>& r : balls->Balls())
                if (cs::Ball* b = r.get(); b && b->gameObject()->activeInHierarchy() &&
                                           !inside(b->transform()->position(), 30.0f, 100.0f))
                    Violated("a ball left the court's box" + At(b->transform()->position()));
    }

    int ours_ = 0, theirs_ = 0;
    bool gameOn_ = false;
    LocalState local_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cs::LogCapture quiet;
    static LiveGame game;
    std::vector<std::span<const uint8_t>> bodies;
    for (size_t at = 0; at < size;) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        bodies.emplace_back(data + at + 1, n);
        at += 1 + n;
    }
    for (std::span<const uint8_t> body : bodies) ReadEveryLayout(body);
    cs::WorldScope in(game.engine);
    cs::MultiplayerManager* online = cs::MultiplayerManager::Exists() ? cs::MultiplayerManager::i() : nullptr;
    if (!online) return 0;
    Oracle oracle;
    for (size_t k = 0; k < bodies.size(); ++k) {
        online->connected = true;
        online->matchActive = true;
        oracle.Before();
        online->ReceivePacket(bodies[k]);
        oracle.AfterBody();
        if (k % 8 == 7) {
            game.engine.Step(1.0f / 60.0f);
            oracle.AfterFrame();
        }
    }
    oracle.Before();
    game.engine.Step(1.0f / 60.0f);
    oracle.AfterFrame();
    quiet.Clear();
    return 0;
}
