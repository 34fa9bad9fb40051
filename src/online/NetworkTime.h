#pragma once
// The clock shared with the peer of an online match: real time since start-up plus the offset the
// client measures against the server's clock in a few request-and-reply exchanges (the server's
// offset stays zero, so both devices read the server's clock). The exchanges are stamped with real
// time (Time::RealtimeNow), not the frame's: a request when it leaves, a reply when it arrives at the
// room client, and the server's answer halfway between the request's arrival and the answer's
// leaving. The offset is the exchange with the least round trip: its error is at most half of it.
#include <vector>

#include "foundation/SingletonScript.h"
#include "online/OnlineMessages.h"
#include "online/PingSorter.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class NetworkTime : public SingletonScript<NetworkTime> {
    CS_COMPONENT(NetworkTime, SingletonScript<NetworkTime>)
public:
    static void Describe(Fields<NetworkTime>& f);

    /// Number of exchanges.
    int clockSyncIterations = 9;
    /// Least real time, in seconds, between the last reply and the next request.
    float waitTimePerIteration = 0.3f;

    int sentTimesCount = 0;
    /// Replies received (on the server: requests answered).
    int recievedTimesCount = 0;
    std::vector<double> sentTimes;
    std::vector<double> recievedTimes;
    std::vector<double> pings;
    /// Real time since start-up when the last reply was handled.
    double recievedLastIteration = 0.0;
    bool waitingOnTimeRequest = false;

    /// The offset in whole milliseconds, in seconds, and whether it is settled for this match.
    static constexpr WorldStatic<int> usedClockDelta{};
    static constexpr WorldStatic<double> usedClockDeltaF{};
    static constexpr WorldStatic<bool> clockSyncIsComplete{};

    /// Seconds on the shared clock, read now; every timed online message carries it.
    static double Time();
    /// The shared clock in whole milliseconds.
    static int TimeMS();
    /// Back to no offset and no exchanges.
    static void Reset();
    /// Starts the exchanges with the server (the client does this).
    static void SyncWithPeer();

    /// TIME_REQUEST that arrived at arrivedAt (real seconds since start-up): the server answers it,
    /// the client records the reply.
    void recieveTimeRequest(const TimeRequestPacket& packet, double arrivedAt);
    /// CLOCK_SYNC: the client has settled its offset.
    void clockSyncComplete() { clockSyncIsComplete = true; }

    /// The offset from a set of exchanges: server time - ping / 2 - sent time of the one with the
    /// least round trip (the first of equal ones), which bounds the error by half its ping.
    static double OffsetFrom(const std::vector<ClockExchange>& results);

private:
    void ResetState();
    /// Which exchanges have had their reply (a second reply to one is not counted again).
    std::vector<bool> replied_;
    Routine SyncWithPeerHelper();
};

}  // namespace cs
