/*
 * Connects a client session to a test server and gives tests both ends: `session` for the client
 * and the returned `Peer` for the server. `open` has to come before `next`, which reads events
 * from the session. Events that arrive together wait in `events`, so that each call of `next`
 * takes one, in order.
 */
#pragma once

#include <gmock/gmock.h>

#include <deque>

#include "net/quic.hpp"
#include "net/session.hpp"
#include "protocol/hub.hpp"
#include "support/io_thread.hpp"
#include "support/quic_server.hpp"

namespace zav::net {

using namespace protocol;
using namespace test;

/// A hub session seen from both ends, on two threads as in the game.
class SessionTest : public testing::Test {
protected:
    // The session goes while the loop still runs. The loop has to stop before the members die,
    // because `second_worker` is joined then and would otherwise wait on `run()`.
    ~SessionTest() override {
        session.reset();
        worker.stop();
    }

    static Destination destination(const QuicServer& server, const char* host = "127.0.0.1") {
        return {{asio::ip::make_address(host), server.port()}, server.pin(), Hub::ALPN};
    }

    PendingSession<Hub> dial(const Destination& to, std::string ticket = "secret") {
        return connect_session<Hub>(worker.io(), to, {.ticket = std::move(ticket)}, 15);
    }

    /// Connects, directly or through another port, and reads the `Hello`.
    Peer open(QuicServer& server, std::optional<u16> through = {}, const char* host = "127.0.0.1") {
        Destination to = destination(server, host);
        to.address.port(through.value_or(server.port()));
        events.clear();
        // Replaces an earlier session, whose leftover events were cleared above. A failed
        // connection makes `value()` throw, which fails the test.
        session.emplace(dial(to).get().value());
        Peer peer = server.accept();
        EXPECT_EQ(std::get<Hello>(peer.read<HubClientMessage>()).ticket, "secret");
        return peer;
    }

    /// The next event, which has to be a `T`.
    template <class T>
    T next() {
        wait_until([&] {
            for (SessionEvent<Hub>& event : session->drain()) events.push_back(std::move(event));
            return !events.empty();
        });
        SessionEvent<Hub> event = std::move(events.front());
        events.pop_front();
        // Throws if the event is of another kind, so an unexpected event fails the test instead of
        // being skipped.
        return std::get<T>(std::move(event));
    }

    std::string next_notice() { return std::get<hub_server::Notice>(next<HubServerMessage>()).text; }

    IoThread worker;
    // Declared after `worker`, since it starts at once and uses its loop. Handlers can therefore
    // run on either thread.
    std::jthread second_worker{[this] { worker.io().run(); }};
    std::optional<SessionHandle<Hub>> session;
    std::deque<SessionEvent<Hub>> events;
};

}  // namespace zav::net
