#pragma once

#include <gmock/gmock.h>

#include "client-core/expedition_client.hpp"
#include "client-core/hub_client.hpp"
#include "support/quic_server.hpp"
#include "support/world.hpp"

namespace zav::core {

using namespace protocol;
using namespace test;

inline Invitation invitation_to(const QuicServer& server, std::string ticket = "bilet") {
    return {server.address(), server.fingerprint(), std::move(ticket)};
}

/// A client whose server says exactly what the test tells it to.
template <class Protocol, class ClientType>
class ScriptedServer : public testing::Test {
protected:
    using ServerMessage = typename Protocol::ServerMessage;
    using ClientMessage = typename Protocol::ClientMessage;
    using Events = decltype(std::declval<ClientType>().poll({}));

    explicit ScriptedServer(auto... more)
        : client(ClientType::connect(invitation_to(server), test_content(), more...).value()) {}

    /// Polls until `count` more events have come.
    Events poll_for(size_t count) {
        Events events;
        wait_until([&] {
            for (auto& event : client.poll(now)) events.push_back(std::move(event));
            return events.size() >= count;
        });
        return events;
    }

    void deliver(const ServerMessage& message) {
        peer.send<ServerMessage>(message);
        poll_for(1);
    }

    /// A snapshot yields no event, so a message that changes nothing follows it.
    void deliver(std::vector<EntityState> entities, std::optional<SelfState> me = {}) {
        peer.send_datagram(fragments_of({++tick, 0, me, std::move(entities)}).at(0));
        deliver(Rejected{});
    }

    QuicServer server{{.alpn = Protocol::ALPN}};
    ClientType client;
    Peer peer = server.accept();
    Hello hello = std::get<Hello>(peer.read<ClientMessage>());
    Instant now = Clock::now();  // stands still
    u64 tick = 0;
};

}  // namespace zav::core
