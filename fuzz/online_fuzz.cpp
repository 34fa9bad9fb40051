// libFuzzer target for the online messages: an input is a run of message bodies, each a one-byte
// length and its bytes, as a peer could send them. Every body goes through the checked reader of
// every layout, then all of them through the online manager of a live Shootout (the game loaded
// once, the match marked active), a frame after each few. Any crash, hang or sanitizer report is a
// fault; dropped messages and their log lines are the expected answer to bad input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <tuple>
#include <vector>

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
    for (size_t k = 0; k < bodies.size(); ++k) {
        online->connected = true;
        online->matchActive = true;
        online->ReceivePacket(bodies[k]);
        if (k % 8 == 7) game.engine.Step(1.0f / 60.0f);
    }
    game.engine.Step(1.0f / 60.0f);
    quiet.Clear();
    return 0;
}
