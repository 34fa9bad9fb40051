// The room server and the ENet room client, over the loopback address only, each test on a port
// of its own that the system picks. Every wait is bounded by a deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RoomTestClients.h"
#include "platform/core/Log.h"
#include "platform/services/EnetRooms.h"
#include "platform/services/RoomHost.h"

namespace cs::test {
namespace {

using namespace roomwire;

/// What one client heard.
struct Heard {
    explicit Heard(Rooms& r) {
        subs.emplace_back(r.roomCreatedEvent, [this](RoomStatus s) { created.push_back(s); });
        subs.emplace_back(r.roomConnectedEvent, [this](RoomStatus s) { connected.push_back(s); });
        subs.emplace_back(r.joinedRoomEvent, [this](RoomStatus s) { joined.push_back(s); });
        subs.emplace_back(r.messageReceivedEvent, [this](const std::string& from, std::span<const uint8_t> b) {
            senders.push_back(from);
            messages.emplace_back(b.begin(), b.end());
        });
        subs.emplace_back(r.peerLostEvent, [this](const std::string&) { ++lost; });
        subs.emplace_back(r.participantLeftEvent, [this](const std::string&) { ++left; });
    }
    std::vector<RoomStatus> created, connected, joined;
    std::vector<std::string> senders;
    std::vector<std::vector<uint8_t>> messages;
    int lost = 0;
    int left = 0;
    std::vector<Subscription> subs;
};

class RoomServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RoomServerSettings s;
        s.port = 0;
        s.bindAddress = "127.0.0.1";
        s.peerTimeoutMs = 1500;
        std::string error;
        ASSERT_TRUE(host.Start(s, error)) << error;
    }
    EnetRoomsSettings ClientSettings() const {
        EnetRoomsSettings c;
        c.port = host.port();
        c.peerTimeoutMs = 1500;
        return c;
    }
    /// Two clients asking for game type 3, paired by the server.
    void PairTwo(EnetRooms& a, EnetRooms& b, Heard& ha, Heard& hb) {
        a.ShowPlayerSelector(1, 1, 3);
        ASSERT_TRUE(PumpUntil([&] { return !ha.created.empty(); }, {&a, &b}));
        b.ShowPlayerSelector(1, 1, 3);
        ASSERT_TRUE(PumpUntil([&] { return !ha.connected.empty() && !hb.connected.empty(); }, {&a, &b}));
    }

    LogCapture log;
    RoomHost host;
};

TEST_F(RoomServerTest, PairsTwoClientsOfOneGameTypeAndRelaysBothChannels) {
    EnetRooms a(ClientSettings()), b(ClientSettings()), other(ClientSettings());
    Heard ha(a), hb(b), ho(other);
    other.ShowPlayerSelector(1, 1, 5);  // another game type waits alone
    PairTwo(a, b, ha, hb);
    EXPECT_EQ(ha.created, std::vector<RoomStatus>{RoomStatus::Ok});
    EXPECT_EQ(ha.joined, std::vector<RoomStatus>{RoomStatus::Ok});
    EXPECT_EQ(a.state(), RoomState::Connected);
    EXPECT_NE(a.localParticipantId(), b.localParticipantId());
    EXPECT_EQ(other.state(), RoomState::Matching);
    EXPECT_TRUE(ho.connected.empty());

    const std::vector<uint8_t> reliable{1, 2, 3}, unreliable{9, 8};
    // A reliable message leaves as it is sent, not with the sender's next poll: only b polls here.
    ASSERT_TRUE(a.SendReliableToAll(reliable));
    ASSERT_TRUE(PumpUntil([&] { return !hb.messages.empty(); }, {&b}));
    // Unreliable messages may be lost even here; a few tries are enough on the loopback.
    for (int i = 0; i < 20 && ha.messages.empty(); ++i) {
        ASSERT_TRUE(b.SendUnreliableToAll(unreliable));
        PumpUntil([&] { return !ha.messages.empty(); }, {&a, &b}, {}, 0.25);
    }
    EXPECT_EQ(hb.messages.front(), reliable);
    EXPECT_EQ(hb.senders.front(), a.localParticipantId());
    ASSERT_FALSE(ha.messages.empty());
    EXPECT_EQ(ha.messages.front(), unreliable);
    EXPECT_TRUE(ho.messages.empty());

    a.Leave();
    ASSERT_TRUE(PumpUntil([&] { return hb.left == 1; }, {&a, &b}));
    EXPECT_EQ(b.state(), RoomState::Idle);
    EXPECT_FALSE(a.SendReliableToAll(reliable));
}

TEST_F(RoomServerTest, DropsAClientThatSendsAnOverlongMessageOrFloods) {
    struct Case {
        const char* name;
        size_t bodyBytes;
        int count;
        uint32_t reason;
    } cases[] = {
        {"over 4 KB", 4097, 1, kDropOverlong},
        {"300 KB at once", 1000, 300, kDropFlooding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnetRooms victim(ClientSettings());
        Heard heard(victim);
        RawRoomClient raw;
        ASSERT_TRUE(raw.Connect(host.port()));
        ASSERT_TRUE(PumpUntil([&] { return raw.connected; }, {}, {&raw}));
        raw.Join(7);
        victim.ShowPlayerSelector(1, 1, 7);
        ASSERT_TRUE(PumpUntil([&] { return !heard.connected.empty() && raw.Saw(kPaired); }, {&victim}, {&raw}));
        for (int i = 0; i < c.count; ++i) raw.Relay(c.bodyBytes);
        ASSERT_TRUE(PumpUntil([&] { return raw.disconnected && heard.lost == 1; }, {&victim}, {&raw}));
        EXPECT_EQ(raw.disconnectReason, c.reason);
        EXPECT_LT(heard.messages.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(victim.state(), RoomState::Idle);
    }
    host.DrainLog();
    EXPECT_TRUE(log.Contains("Dropped client"));
}

TEST_F(RoomServerTest, APeerThatVanishesIsReportedLostWithinSeconds) {
    EnetRooms survivor(ClientSettings());
    Heard heard(survivor);
    RawRoomClient raw;
    ASSERT_TRUE(raw.Connect(host.port()));
    ASSERT_TRUE(PumpUntil([&] { return raw.connected; }, {}, {&raw}));
    raw.Join(3);
    survivor.ShowPlayerSelector(1, 1, 3);
    ASSERT_TRUE(PumpUntil([&] { return !heard.connected.empty(); }, {&survivor}, {&raw}));
    raw.Vanish();
    const double vanishedAt = Seconds();
    ASSERT_TRUE(PumpUntil([&] { return heard.lost == 1; }, {&survivor}, {}, 10.0));
    // The timeout (1.5 s here) is counted from its last answer to a ping (one every half second):
    // not sooner, and not the seconds later that ENet's own resend back-off would take.
    EXPECT_GE(Seconds() - vanishedAt, 1.5);
    EXPECT_LT(Seconds() - vanishedAt, 2.6);
    EXPECT_EQ(heard.left, 0);
}

TEST_F(RoomServerTest, LosingTheServerLosesThePeer) {
    EnetRooms a(ClientSettings()), b(ClientSettings());
    Heard ha(a), hb(b);
    PairTwo(a, b, ha, hb);
    host.Stop();
    ASSERT_TRUE(PumpUntil([&] { return ha.lost == 1 && hb.lost == 1; }, {&a, &b}, {}, 10.0));
    EXPECT_EQ(a.state(), RoomState::Idle);
}

TEST_F(RoomServerTest, AServerNobodyAnswersOnIsReportedUnreachable) {
    // A socket of the test's own that never answers: no other server can take its port meanwhile.
    ENetSocket silent = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    ASSERT_EQ(enet_socket_bind(silent, &at), 0);
    ASSERT_EQ(enet_socket_get_address(silent, &at), 0);
    EnetRoomsSettings s = ClientSettings();
    s.port = at.port;
    s.connectTimeoutSeconds = 0.5;
    EnetRooms client(s);
    Heard heard(client);
    client.ShowPlayerSelector(1, 1, 3);
    ASSERT_TRUE(PumpUntil([&] { return !heard.created.empty(); }, {&client}, {}, 5.0));
    EXPECT_EQ(heard.created.front(), RoomStatus::ServerUnreachable);
    EXPECT_EQ(client.state(), RoomState::Idle);
    EXPECT_TRUE(log.Contains("Room server unreachable"));
    enet_socket_destroy(silent);
}

TEST_F(RoomServerTest, MalformedRequestsDropTheirSenderAndMessagesOutsideARoomGoNowhere) {
    RawRoomClient garbage, early;
    ASSERT_TRUE(garbage.Connect(host.port()));
    ASSERT_TRUE(early.Connect(host.port()));
    ASSERT_TRUE(PumpUntil([&] { return garbage.connected && early.connected; }, {}, {&garbage, &early}));
    garbage.Send({kJoin, 1});  // a join without its game type
    early.Relay(10);           // not in a room: nobody to relay to, and no harm
    ASSERT_TRUE(PumpUntil([&] { return garbage.disconnected; }, {}, {&garbage, &early}));
    EXPECT_EQ(garbage.disconnectReason, kDropBadRequest);
    PumpUntil([] { return false; }, {}, {&early}, 0.2);
    EXPECT_FALSE(early.disconnected);
}

TEST(RoomServerLimits, OneAddressHoldsOnlyItsShareAndANewcomerThatAsksForNoRoomIsDropped) {
    LogCapture log;
    RoomHost host;
    RoomServerSettings s;
    s.port = 0;
    s.bindAddress = "127.0.0.1";
    s.maxClientsPerAddress = 3;
    s.maxWaitingPerAddress = 3;
    s.joinTimeoutMs = 1000;
    s.peerTimeoutMs = 1500;
    std::string error;
    ASSERT_TRUE(host.Start(s, error)) << error;
    // One program opens five connections from one address; the three that get in wait for a game.
    std::vector<RawRoomClient> hogs(5);
    std::vector<RawRoomClient*> hogPointers;
    for (RawRoomClient& h : hogs) {
        ASSERT_TRUE(h.Connect(host.port()));
        hogPointers.push_back(&h);
        ASSERT_TRUE(PumpUntil([&] { return h.connected || h.disconnected; }, {}, hogPointers));
        PumpUntil([] { return false; }, {}, hogPointers, 0.1);
        if (!h.disconnected) h.Join(3 + static_cast<int>(hogPointers.size()));  // each its own game type
    }
    ASSERT_TRUE(PumpUntil([&] { return hogs[3].disconnected && hogs[4].disconnected; }, {}, hogPointers));
    EXPECT_EQ(hogs[3].disconnectReason, kDropTooManyFromAddress);
    EXPECT_EQ(hogs[4].disconnectReason, kDropTooManyFromAddress);
    // Players elsewhere still meet; a connection that asks for no room is let go.
    RawRoomClient ann, bob, idle;
    ASSERT_TRUE(ann.Connect(host.port(), "127.0.0.2"));
    ASSERT_TRUE(bob.Connect(host.port(), "127.0.0.3"));
    ASSERT_TRUE(idle.Connect(host.port(), "127.0.0.4"));
    std::vector<RawRoomClient*> all = hogPointers;
    for (RawRoomClient* c : {&ann, &bob, &idle}) all.push_back(c);
    ASSERT_TRUE(PumpUntil([&] { return ann.connected && bob.connected && idle.connected; }, {}, all));
    ann.Join(3);
    bob.Join(3);
    ASSERT_TRUE(PumpUntil([&] { return ann.Saw(kPaired) && bob.Saw(kPaired); }, {}, all));
    ASSERT_TRUE(PumpUntil([&] { return idle.disconnected; }, {}, all, 5.0));
    EXPECT_EQ(idle.disconnectReason, kDropNoRequest);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(hogs[static_cast<size_t>(i)].disconnected) << i;  // asked: they stay
    EXPECT_FALSE(ann.disconnected || bob.disconnected);
    host.DrainLog();
    EXPECT_EQ(log.CountContaining("clients from there already"), 2);
}

/// A server of 16 places, 4 from one address, for the tests of who may hold them.
struct SmallServer {
    SmallServer() {
        RoomServerSettings s;
        s.port = 0;
        s.bindAddress = "127.0.0.1";
        s.maxClients = 16;
        s.maxClientsPerAddress = 4;
        s.peerTimeoutMs = 1500;
        std::string error;
        EXPECT_TRUE(host.Start(s, error)) << error;
    }
    /// Two players from addresses of their own still connect and meet.
    bool APairStillMeets(std::vector<RawRoomClient*> others) {
        RawRoomClient ann, bob;
        if (!ann.Connect(host.port(), "127.0.0.2") || !bob.Connect(host.port(), "127.0.0.3")) return false;
        others.push_back(&ann);
        others.push_back(&bob);
        if (!PumpUntil([&] { return ann.connected && bob.connected; }, {}, others, 3.0)) return false;
        ann.Join(3);
        bob.Join(3);
        return PumpUntil([&] { return ann.Saw(kPaired) && bob.Saw(kPaired); }, {}, others, 3.0);
    }
    LogCapture log;
    RoomHost host;
};

TEST(RoomServerLimits, HandshakesLeftUnfinishedCountAgainstTheirAddressesShare) {
    SmallServer server;
    // One address starts twenty handshakes and answers none of them.
    std::vector<RawRoomClient> halfOpen(20);
    for (RawRoomClient& h : halfOpen) {
        ASSERT_TRUE(h.Connect(server.host.port(), "127.0.0.5"));
        h.Service();  // the connect goes out
        h.Vanish();
    }
    PumpUntil([] { return false; }, {}, {}, 0.3);
    EXPECT_TRUE(server.APairStillMeets({}));
}

TEST(RoomServerLimits, OnlyTheGamesTypesAreTakenAndOneAddressKeepsOnlyTwoPlacesWaiting) {
    SmallServer server;
    std::vector<RawRoomClient> hogs(4);
    std::vector<RawRoomClient*> all;
    for (RawRoomClient& h : hogs) {
        ASSERT_TRUE(h.Connect(server.host.port(), "127.0.0.6"));
        all.push_back(&h);
    }
    RawRoomClient stranger;  // a game type the game does not have
    ASSERT_TRUE(stranger.Connect(server.host.port(), "127.0.0.7"));
    all.push_back(&stranger);
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(all.begin(), all.end(), [](auto* c) { return c->connected; }); }, {}, all));
    for (size_t i = 0; i < hogs.size(); ++i) {
        hogs[i].Join(4 + static_cast<int>(i));  // each a type nobody else asks for
        PumpUntil([] { return false; }, {}, all, 0.1);
    }
    stranger.Join(1000);
    ASSERT_TRUE(PumpUntil([&] { return hogs[2].disconnected && hogs[3].disconnected && stranger.disconnected; }, {}, all));
    EXPECT_EQ(hogs[2].disconnectReason, kDropTooManyFromAddress);
    EXPECT_EQ(hogs[3].disconnectReason, kDropTooManyFromAddress);
    EXPECT_EQ(stranger.disconnectReason, kDropBadRequest);
    EXPECT_FALSE(hogs[0].disconnected || hogs[1].disconnected);
    EXPECT_TRUE(server.APairStillMeets(all));
}

TEST(RoomHosting, TheGameHostsRoomsInProcessForTwoCopies) {
    LogCapture log;
    EnetRooms hostGame;
    std::string error;
    ASSERT_TRUE(hostGame.StartHosting(0, error, "127.0.0.1")) << error;
    EnetRoomsSettings s;
    s.port = hostGame.settings().port;
    EnetRooms guest(s);
    Heard hh(hostGame), hg(guest);
    hostGame.ShowPlayerSelector(1, 1, 3);
    guest.ShowPlayerSelector(1, 1, 3);
    ASSERT_TRUE(PumpUntil([&] { return !hh.connected.empty() && !hg.connected.empty(); }, {&hostGame, &guest}));
    EXPECT_TRUE(log.Contains("Room server listening on port"));  // the thread's lines reach the main log
    hostGame.Shutdown();
    ASSERT_TRUE(PumpUntil([&] { return hg.lost + hg.left == 1; }, {&guest}, {}, 10.0));
}

}  // namespace
}  // namespace cs::test
