#pragma once
// The clock shared with the peer of an online match: real time since start-up plus the offset the
// client measures against the server's clock in a few request-and-reply exchanges (the server's
// offset stays zero, so both devices read the server's clock). The exchanges are stamped with real
// time read when each message leaves and when it is handled (Time::RealtimeNow), not the frame's.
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

    /// TIME_REQUEST: the server answers it, the client records the reply.
    void recieveTimeRequest(const TimeRequestPacket& packet);
    /// CLOCK_SYNC: the client has settled its offset.
    void clockSyncComplete() { clockSyncIsComplete = true; }

    /// The offset from a set of exchanges: the mean of (server time - ping / 2 - sent time) over the
    /// exchanges whose ping lies less than one deviation from the median, or over all of them when
    /// that keeps none (all pings equal).
    static double OffsetFrom(std::vector<ClockExchange> results);

private:
    void ResetState();
    /// Which exchanges have had their reply (a second reply to one is not counted again).
    std::vector<bool> replied_;
    Routine SyncWithPeerHelper();
};

}  // namespace cs
