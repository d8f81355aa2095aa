/*
 * Checks how a hub session is set up against a test server: what the client offers, which servers
 * it accepts and how a failed attempt is reported. Tests either call `open`, which connects and
 * reads the ticket on the server's side, or `dial`, whose future yields the error text of a
 * failure. The last test turns an event loop of its own by hand, so that it can drop sessions at
 * different moments.
 */
#include <asio/steady_timer.hpp>

#include <filesystem>

#include "net/session_fixture.hpp"
#include "support/hex_literal.hpp"
#include "support/lossy_link.hpp"

namespace zav::net {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Handshake = SessionTest;

TEST_F(Handshake, OffersWhatTheServersExpect) {
    QuicServer server({.alpn = Hub::ALPN});
    const PeerStatus seen = open(server).status();
    // Each piece holds its length fields, so an extra entry in a list would show. In the server
    // name, 8 bytes of text with their type and length make a list of 11 (000B) and an extension
    // of 13 (000D); the 14 bytes of the protocol name make 15 and 17 in the same way.
    for (const std::string& piece : {
             std::string("00 | 0006 1302 1301 1303"),       // no session id; AES-256, AES-128, ChaCha20
             std::string("002B 0003 02 0304"),              // TLS 1.3 alone
             std::string("000A 0008 0006 001D 0017 0018"),  // X25519, P-256, P-384
             std::string("000D 0014 0012 0503 0403 0807 0806 0805 0804 0601 0501 0401"),  // signatures
             "0000 000D 000B 00 0008" + to_hex(bytes_of("zavrelin")),
             "0010 0011 000F 0E" + to_hex(bytes_of("zavrelin-hub/1")),
         }) {
        EXPECT_THAT(to_hex(seen.client_hello), HasSubstr(to_hex(hex(piece))));
    }
    // The connection window is the largest number that QUIC's variable-length integers can hold,
    // so in effect only the stream window limits the server.
    EXPECT_EQ(seen.transport_parameters, (std::map<std::string, u64>{{"idle_ms", 15'000},
                                                                     {"bidirectional_streams", 4},
                                                                     {"unidirectional_streams", 4},
                                                                     {"stream_window", 1'250'000},
                                                                     {"connection_window", (u64{1} << 62) - 1},
                                                                     {"datagram_size", 65535}}));
}

TEST_F(Handshake, TakesEveryKindOfKey) {
    for (const KeyType key : {KeyType::P256, KeyType::P384, KeyType::Ed25519, KeyType::Rsa}) {
        QuicServer server({.alpn = Hub::ALPN, .key = key});
        open(server);
    }
}

TEST_F(Handshake, ReachesAnIpv6Server) {
    std::error_code no_ipv6;
    asio::ip::udp::socket probe(worker.io());
    // If opening fails, binding the closed socket fails as well, so one error code is enough for
    // both steps.
    probe.open(asio::ip::udp::v6(), no_ipv6);
    probe.bind({asio::ip::address_v6::loopback(), 0}, no_ipv6);
    if (no_ipv6) GTEST_SKIP() << "this machine has no IPv6 loopback";
    QuicServer server({.alpn = Hub::ALPN, .host = "::1"});
    open(server, {}, "::1");
}

TEST_F(Handshake, NoTicketGoesToAServerThatIsNotOurs) {
    const std::tuple<ServerOptions, u8, const char*> cases[] = {
        {{.alpn = Hub::ALPN}, 1, "the server's certificate does not match the pinned fingerprint"},
        {{.alpn = Hub::ALPN, .impostor = true}, 0, "the server did not prove that it holds its certificate's key"},
        {{.alpn = "zavrelin-session/1"},
         0,
         "refused by the server, the TLS handshake failed: No supported application protocol"},
        {{}, 0, "the server named no application protocol"},
    };
    for (const auto& [options, pin_damage, reason] : cases) {
        QuicServer server(options);
        Destination to = destination(server);
        // A damage of 1 flips the lowest bit of the last byte; 0 leaves the pin as it was.
        to.pin.back() ^= pin_damage;
        EXPECT_THAT(dial(to).get().error(), StartsWith(std::string("bağlantı koptu: ") + reason));
        const Peer peer = server.accept();
        // The count is read only after the close, when it can't grow any more. A `Hello` with the
        // ticket would have been counted in it.
        peer.wait_for_close();
        EXPECT_EQ(peer.status().stream_bytes, 0U);
    }
}

TEST_F(Handshake, FailsOnAnUnusableAddressOrTicket) {
    QuicServer server({.alpn = Hub::ALPN});
    EXPECT_THAT(dial(destination(server, "0.0.0.0")).get().error(), StartsWith("bağlantı hatası: "));
    // The ticket alone is as long as a frame may be, so whatever the message adds takes it over
    // the limit. The expected text stops before the last digits, which leaves the exact length
    // open.
    EXPECT_THAT(dial(destination(server), std::string(MAX_FRAME_LEN, 't')).get().error(),
                StartsWith("çerçeve çok büyük: 41943"));
}

TEST_F(Handshake, GivesUpOnASilentServer) {
    // With a loss of 1 no packet gets through, so no certificate arrives and the pin can stay
    // empty.
    LossyLink nowhere(1, 1, {.loss = 1});
    const Destination to{{asio::ip::address_v4::loopback(), nowhere.port()}, {}, Hub::ALPN};
    EXPECT_EQ(dial(to).get().error(), "bağlantı koptu: timed out waiting for the server");
}

TEST_F(Handshake, SessionsDroppedAtAnyStageLeaveNothingBehind) {
    const auto open_files = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    QuicServer server({.alpn = Hub::ALPN});
    asio::io_context io;
    const asio::steady_timer makes_the_loop_open_its_own_files(io);
    // Counted after the server, the loop and the timer exist, since they keep their files until
    // the end. The file that the directory listing itself opens is in both counts and cancels out.
    const auto files_before = open_files();

    for (int i = 0; i < 200; ++i) {
        PendingSession<Hub> pending = connect_session<Hub>(io, destination(server), {}, 15);
        // A loop that ran out of work stays stopped, and `run_one` would then return at once
        // without doing anything.
        io.restart();
        const auto answered = [&] { return pending.wait_for(0s) == std::future_status::ready; };
        // Between 0 and 9 handlers run before the session is dropped at the end of the round. They
        // may belong to sessions dropped earlier, as all share this loop.
        for (int turns = i % 10; turns > 0 && !answered(); --turns) io.run_one();
        // True for i = 19, 39 and so on up to 199: ten sessions connect fully, send a message and
        // are dropped at the end of that statement.
        if (i % 20 == 19) {
            while (!answered()) io.run_one();
            pending.get().value().send(HubClientMessage(hub_client::Emote{"wave"}));
        }
    }
    io.run();  // returns only when no socket or timer is waiting any more
    EXPECT_EQ(open_files(), files_before);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(server.accept().wait_for_close(), "application 0: client ayrildi");
}

}  // namespace
}  // namespace zav::net
