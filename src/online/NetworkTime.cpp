/*
 * Measures how far this device's real-time clock lies from the server's and adds that offset to
 * give the shared time. SyncWithPeer starts a coroutine that sends requests one at a time;
 * recieveTimeRequest answers them on the server and, on the client, files an accepted reply under
 * its exchange number and lets the coroutine go on. Once the replies are in, the best exchange
 * sets the static offsets that Time and TimeMS add. Reset has to come before another
 * synchronisation, because the counters and the old offset carry over otherwise.
 */
#include "online/NetworkTime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Time.h"

namespace cs {

namespace {
// A peer can send a TIME_REQUEST every frame: each line is written ten times a second at most.
constexpr LogThrottle kNetworkTimeLines{10};
}  // namespace

CS_REGISTER_COMPONENT(NetworkTime)

void NetworkTime::Describe(Fields<NetworkTime>& f) {
    f.Add("clockSyncIterations", &NetworkTime::clockSyncIterations)
        .Within(1, 64)
        .Add("waitTimePerIteration", &NetworkTime::waitTimePerIteration)
        .Within(0, 10);
}

double NetworkTime::Time() { return ::cs::Time::RealtimeNow() + usedClockDeltaF; }

// The offset and the local clock become milliseconds separately: at 12.3456 s with an offset of
// 14900 the result is 14900 + 12345 = 27245.
int NetworkTime::TimeMS() { return usedClockDelta + static_cast<int>(::cs::Time::RealtimeNow() * 1000.0); }

void NetworkTime::Reset() {
    usedClockDelta = 0;
    usedClockDeltaF = 0.0;
    clockSyncIsComplete = false;
    if (Exists()) i()->ResetState();
}

void NetworkTime::ResetState() {
    // The coroutine writes into sentTimes by index, so it must be stopped before the vectors are
    // emptied.
    StopRoutine("SyncWithPeerHelper");
    sentTimesCount = recievedTimesCount = 0;
    sentTimes.clear();
    recievedTimes.clear();
    pings.clear();
    replied_.clear();
    recievedLastIteration = 0.0;
    waitingOnTimeRequest = false;
}

void NetworkTime::SyncWithPeer() {
    if (!Exists()) {
        Log::Error("There is no NetworkTime to synchronise the clock with");
        return;
    }
    NetworkTime* clock = i();
    clock->StopRoutine("SyncWithPeerHelper");
    clock->StartRoutine("SyncWithPeerHelper", clock->SyncWithPeerHelper());
}

Routine NetworkTime::SyncWithPeerHelper() {
    const size_t n = static_cast<size_t>(clockSyncIterations);
    // Sized up front, since replies are stored by exchange number and recieveTimeRequest takes the
    // size of pings as its upper bound.
    sentTimes.assign(n, 0.0);
    recievedTimes.assign(n, 0.0);
    pings.assign(n, 0.0);
    replied_.assign(n, false);
    while (sentTimesCount < clockSyncIterations) {
        const double now = ::cs::Time::RealtimeNow();
        if (!waitingOnTimeRequest && now - recievedLastIteration > waitTimePerIteration) {
            const int index = sentTimesCount;
            const double sent = Time();
            MultiplayerManager::SendPacket(TimeRequestPacket{index, static_cast<float>(sent)});
            sentTimes[static_cast<size_t>(index)] = sent;
            ++sentTimesCount;
            waitingOnTimeRequest = true;
        }
        co_await NextFrame();
    }
    while (recievedTimesCount < clockSyncIterations) co_await NextFrame();
    std::vector<ClockExchange> results;
    for (size_t k = 0; k < n; ++k) results.push_back({sentTimes[k], recievedTimes[k], pings[k]});
    const double offset = OffsetFrom(results);
    usedClockDeltaF = offset;
    // Rounded to the nearest, so -0.0126 s becomes -13 ms where a bare cast would give -12.
    usedClockDelta = static_cast<int>(std::lround(offset * 1000.0));
    clockSyncIsComplete = true;
    MultiplayerManager::SendPacket(ClockSyncPacket{});
}

double NetworkTime::OffsetFrom(const std::vector<ClockExchange>& results) {
    const ClockExchange* best = nullptr;
    for (const ClockExchange& r : results)
        if (!best || r.ping < best->ping) best = &r;
    // Half the round trip counts as the way there: sent at 10.0, ping 0.2 and server time 25.0
    // give 25.0 - 0.1 - 10.0 = 14.9. An empty set gives 0.
    return best ? best->serverTime - best->ping / 2.0 - best->sentTime : 0.0;
}

void NetworkTime::recieveTimeRequest(const TimeRequestPacket& packet, double arrivedAt) {
    MultiplayerManager* online = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
    if (!online || online->isServer) {
        ++recievedTimesCount;
        // The client takes the answer's time as the middle of its round trip: the time the request
        // waited here for its frame is split evenly on either side of it.
        const double now = Time() - (::cs::Time::RealtimeNow() - arrivedAt) / 2.0;
        // With no offset, a request that arrived at 5.00 and is answered at 5.04 is stamped 5.02.
        MultiplayerManager::SendPacket(TimeRequestPacket{packet.exchangeIndex, static_cast<float>(now)});
        kNetworkTimeLines.Write(LogLevel::Info,
                     "Got and Sent NTTimeRequest: " + std::to_string(packet.exchangeIndex) + ", " + std::to_string(now),
                     "answered");
        return;
    }
    const int index = packet.exchangeIndex;
    // A number outside the exchanges, or a second reply to one, is not counted (it would end the
    // exchanges early, on times never measured).
    if (index < 0 || index >= static_cast<int>(pings.size()) || replied_[static_cast<size_t>(index)]) {
        kNetworkTimeLines.Warning("Dropped a TIME_REQUEST reply to no exchange waiting for one", "no exchange");
        return;
    }
    replied_[static_cast<size_t>(index)] = true;
    waitingOnTimeRequest = false;
    recievedLastIteration = ::cs::Time::RealtimeNow();
    ++recievedTimesCount;
    recievedTimes[static_cast<size_t>(index)] = packet.time;
    // The sent time already includes the offset, so it is added to arrivedAt as well and cancels
    // out. Using the arrival keeps the reply's wait for its frame out of the ping.
    pings[static_cast<size_t>(index)] = arrivedAt + usedClockDeltaF - sentTimes[static_cast<size_t>(index)];
    Log::Info("GOT NTTimeRequest " + std::to_string(index) + ", ping: " +
              std::to_string(static_cast<int>(pings[static_cast<size_t>(index)] * 1000.0)));
}

}  // namespace cs
