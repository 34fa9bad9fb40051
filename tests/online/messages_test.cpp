/*
 * Checks that online messages become the expected bytes and come back equal, and that malformed
 * bodies are refused. Most tests pass a packet through WritePacket and hand the bytes to
 * ReadPacket, with AllSamples and ForEachSample running one generic check over the layouts. Bytes
 * written out by hand pin the format itself, since a round trip alone would pass if writer and
 * reader shared a mistake. The queue of received bodies and sending without a room are tested on
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "online/PacketQueue.h"
#include "support/RawBytes.h"

namespace cs::test {
namespace {

// One sample of every layout with the size its table gives.
template <class M>
struct Sample {
    M message;
    // Length of the whole body, the four-byte type included, so a message without fields has 4.
    size_t size;
};
auto AllSamples() {
    // The two vectors differ in every component, so a reader that swaps them or their parts fails
    // the comparison.
    const Vector3 p{1.5f, 0.25f, -7.0f}, q{-2, 3, 4.5f};
    // Sums split the fixed part from the variable one. The ready packet has type, float and three
    // ints, 20 bytes, then one length byte and the four UTF-8 bytes of the name. The round packet
    // has its type and two counts, 12 bytes, then 12 for each of its 2 and 3 vectors.
    return std::make_tuple(
        Sample<DisconnectPacket>{{}, 4},
        Sample<OpponentReadyPacket>{{412.5f, "Zoë", 1004, 2001, 1012}, 20 + 5},
        Sample<OpponentReadyAckPacket>{{"Ann", 4, 7, 1}, 16 + 4},
        Sample<MatchStartTimePacket>{{93.25f}, 8},
        Sample<MatchStartTimeAnswerPacket>{{}, 4},
        Sample<TimeRequestPacket>{{8, 12.75f}, 12},
        Sample<ClockSyncPacket>{{}, 4},
        Sample<OpponentWantsRematchPacket>{{}, 4},
        Sample<PlayerUpdatePacket>{{3.5f, 2, 11.0f, p, Quaternion{0, 0.6f, 0, 0.8f}, q}, 56},
        Sample<StartRoundPacket>{{{p, q}, {q, p, p}}, 12 + 12 * 2 + 12 * 3},
        Sample<EndRoundPacket>{{}, 4},
        Sample<StartTurnPacket>{{{3, 1, 4}}, 8 + 4 * 3},
        Sample<EndTurnPacket>{{}, 4},
        Sample<ShootingSpotPacket>{{5}, 8},
        Sample<GrabBallPacket>{{7.0f, 0, p, 4}, 28},
        Sample<ShootJumpPacket>{{7.5f, 2, p, q}, 36},
        Sample<ShootReleasePacket>{{8.0f, 2, 1, -0.04f, {2, 5}}, 24 + 4 * 2},
        Sample<DunkPacket>{{9.0f, 0, p, 1003, 1}, 32},
        Sample<DunkReleasePacket>{{9.5f, 0, 1}, 16},
        Sample<ScorePacket>{{2, 3, 0}, 16},
        Sample<StunPacket>{{10.0f, 2, p, q}, 36},
        Sample<TauntPacket>{{12.5f, 2, 3}, 16},
        Sample<PassPacket>{{13.0f, 0}, 12},
        Sample<StealPacket>{{}, 4},
        Sample<BlockPacket>{{}, 4},
        Sample<ShotClockPacket>{{}, 4},
        Sample<GameEndPacket>{{7}, 8});
}

template <class F>
void ForEachSample(F&& f) {
    // The comma fold calls f in tuple order. Each sample has its own type, so f must be a generic
    // callable.
    std::apply([&](const auto&... s) { (f(s), ...); }, AllSamples());
}

TEST(OnlineMessages, KnownBodiesMatchTheWireFormatByteForByte) {
    // The type is a little-endian int, here 20, and 12.5f is 0x41480000, stored low byte first.
    EXPECT_EQ(WritePacket(TauntPacket{12.5f, 2, 3}),
              Raw({0x14, 0, 0, 0, 0x00, 0x00, 0x48, 0x41, 0x02, 0, 0, 0, 0x03, 0, 0, 0}));
    // A string is its length, then its bytes with no terminator, and the next int follows
    // unaligned.
    EXPECT_EQ(WritePacket(OpponentReadyAckPacket{"Ann", 4, 7, 1}),
              Raw({0x02, 0, 0, 0, 0x03, 0x41, 0x6E, 0x6E, 0x04, 0, 0, 0, 0x07, 0, 0, 0, 0x01, 0, 0, 0}));
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // The length goes out seven bits at a time, lowest group first, with the high bit set while
    // more follow. 200 is 72 + 1 * 128, which gives 0xC8, 0x01. 127 and 128 sit on either side of
    // the step to two bytes, and 16384 is the first length that takes three.
    const Case cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {200, {0xC8, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        ByteStream s;
        s.Serialize(std::string(c.length, 'x'));
        const Bytes body = s.Bytes();
        // Must stop the test on a short body, because the next line steps that far into it.
        ASSERT_EQ(body.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
    }
    ByteStream flags;
    flags.Serialize(true);
    flags.Serialize(false);
    EXPECT_EQ(flags.Bytes(), Raw({1, 0}));
    bool b = false;
    ByteStream reader(Raw({0x7E}));
    ASSERT_TRUE(reader.Deserialize(b));
    EXPECT_TRUE(b);  // any non-zero byte reads as true
}

TEST(OnlineMessages, EveryLayoutRoundTripsAtItsSizeAndItsTypeIsChecked) {
    int types = 0;
    ForEachSample([&](const auto& sample) {
        using M = std::remove_cvref_t<decltype(sample.message)>;
        SCOPED_TRACE(static_cast<int>(M::kType));
        const Bytes body = WritePacket(sample.message);
        EXPECT_EQ(body.size(), sample.size);
        M back{};
        ASSERT_TRUE(ReadPacket(body, back));
        EXPECT_EQ(back, sample.message);
        // Player updates are the one type not sent reliably.
        EXPECT_EQ(IsReliable<M>(), M::kType != PacketType::PLAYER_UPDATE);
        Bytes wrongType = body;
        // The next type, wrapped so that 25 becomes 0, is still a known one, so the refusal comes
        // from the mismatch. Types fit in the low byte, so changing that byte alone is enough.
        wrongType[0] = static_cast<uint8_t>((static_cast<int>(M::kType) + 1) % kPacketTypeCount);
        EXPECT_FALSE(ReadPacket(wrongType, back));
        ++types;
    });
    EXPECT_EQ(types, 27);  // 26 types, MATCH_START_TIME in its two forms
    // -1 and 26 lie just outside the valid range of 0 to 25.
    for (int unknown : {-1, 26, 1000}) {
        ByteStream s;
        s.Serialize(unknown);
        ByteStream reader(s.Bytes());
        EXPECT_EQ(ReadPacketType(reader), std::nullopt) << unknown;
    }
}

// The game writes every message into one kept stream and reads each into a kept message of its type:
// what one message leaves there never shows in the next.
TEST(OnlineMessages, AKeptWriterAndAKeptMessageCarryNothingFromTheLastOne) {
    ByteStream kept;
    // The lists have different lengths, so elements left over from the longer one would show in
    // the shorter.
    const ShootReleasePacket three{8.0f, 2, 1, -0.04f, {2, 5, 7}}, one{9.0f, 1, 0, 0.5f, {4}};
    const OpponentReadyAckPacket longName{"Maximilian the Third", 4, 7, 1}, shortName{"Al", 5, 8, 2};
    // The second pass also writes the long message after the short one.
    for (int pass = 0; pass < 2; ++pass) {
        WritePacket(three, kept);
        EXPECT_EQ(Bytes(kept.View().begin(), kept.View().end()), WritePacket(three));
        WritePacket(one, kept);
        EXPECT_EQ(Bytes(kept.View().begin(), kept.View().end()), WritePacket(one));
    }
    ShootReleasePacket release;
    ASSERT_TRUE(ReadPacket(WritePacket(three), release));
    ASSERT_TRUE(ReadPacket(WritePacket(one), release));
    EXPECT_EQ(release, one);
    const Bytes cut = WritePacket(three);
    // The cut falls inside the last list element, so the fields before it are all present when the
    // read fails.
    EXPECT_FALSE(ReadPacket(std::span(cut.data(), cut.size() - 2), release));
    EXPECT_EQ(release, one) << "a body that does not read leaves the message as it was";
    OpponentReadyAckPacket ack;
    ASSERT_TRUE(ReadPacket(WritePacket(longName), ack));
    ASSERT_TRUE(ReadPacket(WritePacket(shortName), ack));
    EXPECT_EQ(ack, shortName);
    // A reader loaded again reads the new body from its start, and an overlong one fails.
    ByteStream reader;
    reader.Load(WritePacket(one));
    EXPECT_EQ(ReadPacketType(reader), PacketType::SHOOT_RELEASE);
    reader.Load(WritePacket(shortName));
    EXPECT_EQ(ReadPacketType(reader), PacketType::OPPONENT_READY_ACK);
    reader.Load(Bytes(4097, 0));
    EXPECT_EQ(ReadPacketType(reader), std::nullopt);
}

// The received bodies keep their order through every wrap of the ring and every growth.
TEST(OnlineMessages, TheQueueOfReceivedBodiesKeepsTheirOrderAndArrivalTimes) {
    PacketQueue queue;
    QueuedPacket out;
    uint8_t next = 0, expected = 0;
    size_t waiting = 0;
    // Each burst leaves one more body waiting, so the queue holds 1 to 6 between bursts and peaks
    // at 105. The 161 bodies in total fit the uint8_t counters without wrapping.
    for (int burst : {3, 10, 1, 40, 7, 100}) {
        for (int k = 0; k < burst; ++k) {
            // Length and fill both follow from the running number, so a body out of order or cut
            // short is noticed.
            const Bytes body(static_cast<size_t>(1 + next % 5), next);
            queue.Push(body, next * 0.5);
            ++next;
        }
        waiting += static_cast<size_t>(burst);
        EXPECT_EQ(queue.size(), waiting);
        // All but one of each burst are handled before the next comes in.
        for (int k = 0; k < burst - 1; ++k, --waiting) {
            ASSERT_TRUE(queue.Pop(out));
            EXPECT_EQ(out.bytes, Bytes(static_cast<size_t>(1 + expected % 5), expected));
            EXPECT_EQ(out.arrivedAt, expected * 0.5);
            ++expected;
        }
    }
    while (queue.Pop(out)) {
        EXPECT_EQ(out.bytes, Bytes(static_cast<size_t>(1 + expected % 5), expected));
        ++expected;
    }
    // Equal counters mean that no body was lost or delivered twice.
    EXPECT_EQ(expected, next);
    queue.Push(Bytes{1}, 0.0);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.Pop(out));
}

TEST(OnlineMessages, EveryTruncatedBodyIsRejectedAndTrailingBytesAreNotLookedAt) {
    ForEachSample([&](const auto& sample) {
        using M = std::remove_cvref_t<decltype(sample.message)>;
        const Bytes body = WritePacket(sample.message);
        for (size_t n = 0; n < body.size(); ++n) {
            M back{};
            // The loop starts at an empty body and stops one byte short of the full one.
            EXPECT_FALSE(ReadPacket(std::span(body.data(), n), back)) << static_cast<int>(M::kType) << " cut at " << n;
        }
        Bytes longer = body;
        longer.insert(longer.end(), {9, 9, 9});
        M back{};
        EXPECT_TRUE(ReadPacket(longer, back)) << static_cast<int>(M::kType);
    });
}

TEST(OnlineMessages, BodiesOver4KBAreDropped) {
    StartTurnPacket atLimit;
    // Type and count take 8 bytes, which leaves room for 1022 spots of 4 bytes: exactly 4096.
    atLimit.rackSpots.assign((4096 - 8) / 4, 1);
    Bytes body = WritePacket(atLimit);
    ASSERT_EQ(body.size(), 4096u);
    StartTurnPacket back;
    EXPECT_TRUE(ReadPacket(body, back));
    // One spot more makes 4100 bytes.
    atLimit.rackSpots.push_back(1);
    EXPECT_FALSE(ReadPacket(WritePacket(atLimit), back));
    ByteStream over(Bytes(4097, 0));
    int first = -1;
    EXPECT_FALSE(over.Deserialize(first));
    // A failed read leaves its target alone; the bytes themselves would have given 0.
    EXPECT_EQ(first, -1);
}

TEST(OnlineMessages, CountsAndStringLengthsAreCheckedAgainstTheBytesLeft) {
    struct Case {
        const char* what;
        Bytes body;
    };
    // Each body is wrong only in a count or length. The obstacle count of 2 needs 24 bytes but 16
    // follow, 0x90 0x4E announces a name of 10000 bytes, and the last prefix decodes to
    // 4294967295.
    const Case cases[] = {
        {"huge hotspot count", Raw({15, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0})},
        {"negative spot count", Raw({10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"obstacles past the end", Raw({8, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"name longer than the body", Raw({2, 0, 0, 0, 0x90, 0x4E, 'A', 'n', 'n', 4, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0})},
        {"length prefix of six groups", Raw({2, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"length prefix beyond 31 bits", Raw({2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteStream s(c.body);
        const std::optional<PacketType> type = ReadPacketType(s);
        // The type has to read well, so that the failure below can only come from the fields.
        ASSERT_TRUE(type.has_value());
        bool read = true;
        if (*type == PacketType::SHOOT_RELEASE) {
            ShootReleasePacket m;
            read = ReadPacketFields(s, m);
        } else if (*type == PacketType::START_TURN) {
            StartTurnPacket m;
            read = ReadPacketFields(s, m);
        } else if (*type == PacketType::START_ROUND) {
            StartRoundPacket m;
            read = ReadPacketFields(s, m);
        } else {
            OpponentReadyAckPacket m;
            read = ReadPacketFields(s, m);
        }
        EXPECT_FALSE(read);
        // The failure also stays on the stream, where a caller can ask for it after the read.
        EXPECT_FALSE(s.ok());
    }
}

TEST(OnlineMessages, NamesWithInvalidUtf8ArriveWithReplacementCharacters) {
    struct Case {
        std::string sent;
        std::string read;
    };
    // Each stray byte becomes one U+FFFD (EF BF BD), but a valid start cut short becomes a single
    // one for all its bytes. The literals are split before "B" because a hex escape would swallow
    // it as another digit.
    const Case cases[] = {
        {"Zoë 🏀", "Zoë 🏀"},
        {"A\xFF" "B", "A\xEF\xBF\xBD" "B"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong form of '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"x\xE2\x82", "x\xEF\xBF\xBD"},                    // cut in the middle of a character
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        OpponentReadyAckPacket back;
        ASSERT_TRUE(ReadPacket(WritePacket(OpponentReadyAckPacket{c.sent, 4, 7, 1}), back));
        EXPECT_EQ(back.displayName, c.read);
        // A field after the name proves that the replacement does not shift the rest of the
        // message.
        EXPECT_EQ(back.ballId, 1);
    }
}

TEST(OnlineMessages, FloatsThatAreNotFiniteFailTheMessage) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float f : bad) {
        PlayerUpdatePacket update{1.0f, 2, 5.0f, {0, 0, 0}, Quaternion{0, 0, 0, 1}, {1, 0, 0}};
        // Only this one component is bad, deep inside the message; the stun below carries the bad
        // value in its first field.
        update.rotation.w = f;
        PlayerUpdatePacket back;
        EXPECT_FALSE(ReadPacket(WritePacket(update), back));
        StunPacket stun{f, 2, {}, {}};
        StunPacket stunBack;
        EXPECT_FALSE(ReadPacket(WritePacket(stun), stunBack));
    }
}

// There is nothing to compare: the test passes if both calls return. They cover a reliable message
// and the unreliable player update.
TEST(OnlineMessages, SendingWithoutARoomDoesNothing) {
    MultiplayerManager::SendPacket(TauntPacket{1.0f, 0, 2});
    MultiplayerManager::SendPacket(PlayerUpdatePacket{});
}

}  // namespace
}  // namespace cs::test
