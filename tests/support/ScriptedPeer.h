#pragma once
// The far end of an in-memory room link played by the test: it joins the quick match, sends raw
// bodies (well-formed or hostile) and keeps what arrives, on the clock of the world it talks to.
#include <memory>
#include <span>
#include <vector>

#include "online/OnlineMessages.h"
#include "platform/services/MemoryRooms.h"

namespace cs::test {

class ScriptedPeer {
public:
    explicit ScriptedPeer(std::unique_ptr<MemoryRooms> rooms) : rooms_(std::move(rooms)) {
        rooms_->messageReceivedEvent.Subscribe(
            [this](const std::string&, std::span<const uint8_t> body) { received.emplace_back(body.begin(), body.end()); });
    }

    /// Asks for a quick match (the world's selector pairs with it).
    void Join() { rooms_->ShowPlayerSelector(1, 1, 1); }
    /// Delivers what is due at the world's time now.
    void Poll(double now) { rooms_->Poll(now); }
    void SendRaw(std::span<const uint8_t> body, bool reliable = true) {
        if (reliable)
            rooms_->SendReliableToAll(body);
        else
            rooms_->SendUnreliableToAll(body);
    }
    template <class M>
    void Send(const M& message) {
        SendRaw(WritePacket(message), IsReliable<M>());
    }
    /// The bodies received of type M, read.
    template <class M>
    std::vector<M> Received() const {
        std::vector<M> out;
        for (const std::vector<uint8_t>& body : received) {
            M m;
            if (ReadPacket(body, m)) out.push_back(m);
        }
        return out;
    }
    void Vanish() { rooms_->Vanish(); }

    std::vector<std::vector<uint8_t>> received;

private:
    std::unique_ptr<MemoryRooms> rooms_;
};

}  // namespace cs::test
