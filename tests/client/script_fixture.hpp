#pragma once

#include <gmock/gmock.h>

#include "protocol/common.hpp"
#include "protocol/snapshot.hpp"
#include "support/alternatives.hpp"
#include "support/engine/stand_in.hpp"
#include "support/quic_server.hpp"
#include "support/world.hpp"

namespace zav::test {

using namespace protocol;

/// Bytes that count up from `first`, so that its text begins with that byte.
inline Uuid uuid(u8 first) {
    Uuid id;
    for (u8& byte : id) byte = first++;
    return id;
}

/// Replaces "@1" and "@2" with the quoted texts of `uuid(0x10)` and `uuid(0x20)`.
inline std::string with_uuids(std::string text) {
    for (size_t at; (at = text.find('@')) != text.npos;) {
        text.replace(
            at, 2,
            text[at + 1] == '1' ? "'10111213-1415-1617-1819-1a1b1c1d1e1f'" : "'20212223-2425-2627-2829-2a2b2c2d2e2f'");
    }
    return text;
}

/// A script with one of the session classes, in the built library, and a server that says what the test tells it.
/// Every test runs through both of the engine's entries.
template <class Protocol>
class SessionScript : public testing::TestWithParam<Entry> {
protected:
    using ServerMessage = typename Protocol::ServerMessage;
    using ClientMessage = typename Protocol::ClientMessage;

    explicit SessionScript(const char* class_name) : node(engine, class_name) { engine.entry = GetParam(); }
    ~SessionScript() override { EXPECT_THAT(engine.errors, testing::IsEmpty()); }

    void start(const auto&... more) {
        if (!node.call("start", server.address(), server.fingerprint(), "bilet", more...).integer) {
            throw std::runtime_error("cannot start: " + node.call("last_error").text);
        }
        peer = server.accept();
        EXPECT_EQ(std::get<Hello>(peer->read<ClientMessage>()).ticket, "bilet");
    }

    std::string show(std::string_view method, const auto&... arguments) {
        return node.call(method, arguments...).show();
    }

    std::string next_event() {
        wait_until([&] {
            for (const Value& event : node.call("poll").items) events.push_back(event.show());
            return !events.empty();
        });
        std::string event = std::move(events.front());
        events.pop_front();
        return event;
    }

    std::string event_for(const ServerMessage& message) {
        peer->send<ServerMessage>(message);
        return next_event();
    }

    /// The cases have to show each of the server's messages.
    void expect_every_message(std::initializer_list<std::pair<ServerMessage, std::string>> cases) {
        std::set<size_t> shown;
        for (const auto& [message, event] : cases) {
            EXPECT_EQ(event_for(message), with_uuids(event));
            shown.insert(message.index());
        }
        EXPECT_THAT(unseen_alternatives<ServerMessage>(shown), testing::IsEmpty()) << "these messages need a case here";
    }

    /// A datagram may yield no event, so a message that changes nothing follows it.
    void deliver(const ServerDatagram& datagram) {
        peer->send_datagram(datagram);
        event_for(Rejected{});
    }

    void deliver_snapshot(const Snapshot& snapshot) { deliver(fragments_of(snapshot).at(0)); }

    /// Leaves, and tells the datagrams of one kind that the server got in the whole session.
    template <class T>
    std::vector<T> leave_and_collect() {
        node.call("leave");
        peer->wait_for_close();
        return peer->take_datagrams_of<T>();
    }

    QuicServer server{{.alpn = Protocol::ALPN}};
    std::optional<Peer> peer;
    StandInEngine engine;
    ScriptObject node;
    std::deque<std::string> events;
};

inline auto both_entries() {
    return testing::Values(Entry::Pointer, Entry::Variant);
}

}  // namespace zav::test
