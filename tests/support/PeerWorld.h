#pragma once
// One copy of the game joined by an in-memory room to a peer the test scripts (ScriptedPeer): the
// game opens its title, its player presses Shootout, and the peer answers the handshake with a seed
// the test picks, so the test decides which side serves.
#include <functional>
#include <memory>

#include "support/OnlinePair.h"
#include "support/ScriptedPeer.h"

namespace cs::test {

class PeerWorld {
public:
    PeerWorld() {
        auto [mine, theirs] = MemoryRooms::CreatePair();
        side = std::make_unique<OnlineSide>(5, std::move(mine), "Ann", 0.0);
        side->In([&, &theirs = theirs] {
            CloudPrefs::SetInt("FinishedTutorial", 1);
            peer = std::make_unique<ScriptedPeer>(std::move(theirs));
        });
    }

    /// Runs after every frame, with the peer polled (a scripted server's answers, say).
    std::function<void()> afterFrame;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            side->Frame();
            side->In([&] { peer->Poll(Time::realtimeSinceStartup); });
            if (afterFrame) afterFrame();
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f) && !done(); ++i) Step();
        return done();
    }
    /// Seconds of real time in the game's world.
    double Now() { return side->In([] { return static_cast<double>(Time::realtimeSinceStartup); }); }

    /// The title on its main menu.
    bool OpenTitle() {
        if (!side->world->Load("Start")) return false;
        side->world->Step();
        if (!side->world->Load("Hangar")) return false;
        Run(2.5f);
        // The first launch pans the camera in before the main menu takes presses.
        if (!RunUntil([&] { return side->TitleLaunched(); }, 20.0f)) return false;
        Run(1.5f);  // the main menu slides in
        return true;
    }
    /// The player presses Shootout, the peer joins and offers its seed; true once both are ready.
    bool Handshake(float peerSeed) {
        side->Click("3D Menus/Main/Multiplayer");
        Run(1.5f);
        side->Click("Menus/Multiplayer/Shootout");
        Step(3);
        peer->Join();
        if (!RunUntil([&] { return !peer->Received<OpponentReadyPacket>().empty(); }, 10.0f)) return false;
        peer->Send(OpponentReadyPacket{peerSeed, "Mallory", 1000, 1000, 1000});
        peer->Send(OpponentReadyAckPacket{"Mallory", 1000, 1000, 1000});
        return RunUntil([&] { return side->online()->opponentReady && side->online()->opponentConnected; }, 2.0f);
    }
    /// Handshake, then (as the client) the clock and the start answered: true once the game plays.
    bool PlayShootout(float peerSeed) {
        if (!Handshake(peerSeed)) return false;
        peer->Send(ClockSyncPacket{});
        if (!RunUntil([&] { return !peer->Received<MatchStartTimePacket>().empty(); }, 30.0f)) return false;
        peer->Send(MatchStartTimeAnswerPacket{});
        return RunUntil([&] { return side->state()->GameActive; }, 10.0f);
    }

    PrefsSandbox sandbox;
    std::unique_ptr<OnlineSide> side;
    std::unique_ptr<ScriptedPeer> peer;
};

}  // namespace cs::test
