/*
 * Drives a connected hub session from both ends and checks what arrives, in which order, and how
 * the session ends. Messages travel on a stream, which must deliver them once and in order, while
 * inputs, voice, pings and snapshots travel as datagrams, which may be lost. Where the network
 * matters, a `LossyLink` sits between the two ends and its conditions are changed during the test.
 * The client's end is seen as a `Closed` event, the server's as the text of the close.
 */
#include "net/session_fixture.hpp"
#include "support/hex_literal.hpp"
#include "support/lossy_link.hpp"
#include "support/world.hpp"

namespace zav::net {
namespace {

using testing::ElementsAre;

constexpr LinkConditions BAD_LINK{.loss = 0.2, .duplication = 0.1, .delay = 1ms, .jitter = 4ms};

HubClientMessage emote(std::string text) {
    return hub_client::Emote{std::move(text)};
}

/// No two stretches of it are alike, so bytes that are resent from the wrong place show.
std::string numbered_text(size_t size, int seed) {
    std::string text;
    while (text.size() < size) text += std::to_string(seed++) + ' ';
    // The last number may reach too far and is cut: size 4 from seed 9 grows to "9 10 " and ends
    // as "9 10".
    text.resize(size);
    return text;
}

/// Collects datagrams of one kind until there are `count`.
template <class T>
std::vector<T> collect(Peer& peer, size_t count) {
    std::vector<T> found;
    // Takes whatever has arrived, so the result can be longer than `count`.
    wait_until([&] {
        std::ranges::move(peer.take_datagrams_of<T>(), std::back_inserter(found));
        return found.size() >= count;
    });
    return found;
}

TEST_F(SessionTest, CarriesTheLargestFrameBothWaysAndNoLarger) {
    QuicServer server({.alpn = Hub::ALPN});
    Peer peer = open(server);
    // The 7 bytes are what the encoding adds to a text of this length; the assertion below holds
    // that number to the code.
    const std::string text = numbered_text(MAX_FRAME_LEN - 7, 0);
    ASSERT_EQ(encode(emote(text)).size(), MAX_FRAME_LEN);

    session->send(emote(text));
    peer.send<HubServerMessage>(hub_server::Notice{text});
    // Compared without gtest's printing, which would show 4 MiB of text.
    EXPECT_TRUE(peer.read<HubClientMessage>() == emote(text));
    EXPECT_TRUE(next_notice() == text);

    // One byte more ends the session. The server then sees an empty close text, not the one of a
    // client that leaves.
    session->send(emote(text + "!"));
    EXPECT_EQ(next<Closed>().reason, "çerçeve çok büyük: 4194305");
    EXPECT_EQ(peer.wait_for_close(), "application 0: ");
}

TEST_F(SessionTest, MessagesArriveOnceAndInOrderOverABadLink) {
    QuicServer server({.alpn = Hub::ALPN});
    LossyLink link(server.port(), 2, BAD_LINK);
    Peer peer = open(server, link.port());
    // Sizes run from 0 to 2997 bytes, so some messages are empty and others need several packets.
    // Starting at i makes neighbours differ.
    const auto text = [](int i) { return numbered_text(i * 37 % 3000, i); };
    for (int i = 0; i < 150; ++i) {
        session->send(emote(text(i)));
        // Datagrams are mixed in, so that the stream has to share packets and recovery with them.
        session->send(InputRecord{});
        peer.send<HubServerMessage>(hub_server::Notice{text(i)});
    }
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(peer.read<HubClientMessage>(), emote(text(i))) << i;
        ASSERT_EQ(next_notice(), text(i));
    }
    // Without real losses the test would prove nothing.
    EXPECT_GT(link.lost(), 50U);
}

TEST_F(SessionTest, MessagesStillArriveWhenThePathsPacketSizeShrinks) {
    QuicServer server({.alpn = Hub::ALPN});
    LossyLink link(server.port(), 1);
    Peer peer = open(server, link.port());
    collect<Ping>(peer, 2);  // by now path discovery would have raised the size
    // 1200 bytes is the least that a QUIC path must carry. Larger packets now vanish, so the
    // sender has to notice and cut its data smaller.
    link.set_conditions({.max_packet_size = 1200});
    session->send(emote(numbered_text(5000, 0)));
    EXPECT_EQ(peer.read<HubClientMessage>(), emote(numbered_text(5000, 0)));
}

TEST_F(SessionTest, InputsRepeatAndAcknowledgeTheLastSnapshot) {
    QuicServer server({.alpn = Hub::ALPN});
    Peer peer = open(server);
    session->send(VoicePacket{2, Bytes(20'000, 0xFF)});  // fits no packet, and must not block what follows
    for (u32 seq = 1; seq <= 4; ++seq) session->send(InputRecord{seq});
    const std::vector<Input> inputs = collect<Input>(peer, 4);
    // The first field is the tick of the last snapshot, 0 while there is none. The records follow
    // with the newest first.
    EXPECT_EQ(inputs[0], (Input{0, {{1}}}));
    EXPECT_EQ(inputs[3], (Input{0, {{4}, {3}, {2}, {1}}}));

    peer.send_raw_datagram(hex("01 06 01 06 02 | 00"));  // a pong with a spare byte
    peer.send_raw_datagram({});
    // The second round repeats a tick already applied. Since the voice packet is the very next
    // event after the snapshot, the repeats, like the two bad datagrams, caused none.
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const SnapshotFragment& fragment : fragments_of(crowd_snapshot(9, 200))) peer.send_datagram(fragment);
    }
    peer.send_datagram(RelayedVoice{4, 5, {6}});
    EXPECT_EQ(next<AppliedSnapshot>().entities.all().size(), 200U);
    EXPECT_EQ(next<RelayedVoice>(), (RelayedVoice{4, 5, {6}}));

    session->send(InputRecord{5});
    // The tick is now 9, and record 1 has dropped out, as an input carries at most four.
    EXPECT_THAT(collect<Input>(peer, 1), ElementsAre(Input{9, {{5}, {4}, {3}, {2}}}));
}

TEST_F(SessionTest, EstimatesTheServersTickAtTheWelcomesRate) {
    QuicServer server({.alpn = Hub::ALPN});
    Peer peer = open(server);
    peer.send<HubServerMessage>(HubWelcome{.tick_hz = 1000});
    // Waits until the client has handled the welcome. The pong is a datagram and could otherwise
    // overtake it and be reckoned at another rate.
    next<HubServerMessage>();
    const std::vector<Ping> pings = collect<Ping>(peer, 2);
    EXPECT_GE(pings[1].client_ms, 1000U);

    peer.send_datagram(Pong{pings[0].client_ms, 500});
    const auto sync = next<TimeSync>();
    EXPECT_GT(sync.rtt_ms, 0);
    // At 1000 ticks a second a tick is a millisecond, so half the round trip can be added as it
    // is.
    EXPECT_DOUBLE_EQ(sync.server_tick, 500 + sync.rtt_ms / 2);
}

TEST_F(SessionTest, StaysUpWhileQuietAndEndsWhenTheServerVanishes) {
    // QUIC uses the shorter idle timeout of the two ends, so 3 seconds count here and not the
    // client's 15.
    QuicServer server({.alpn = Hub::ALPN, .idle_timeout = 3s});
    LossyLink link(server.port(), 1);
    Peer peer = open(server, link.port());
    // No message is sent meanwhile; the notice afterwards shows that the connection survived the
    // quiet.
    collect<Ping>(peer, 6);
    peer.send<HubServerMessage>(hub_server::Notice{"still here"});
    EXPECT_EQ(next_notice(), "still here");
    link.set_conditions({.loss = 1});
    EXPECT_EQ(next<Closed>().reason, "bağlantı kapandı");
}

TEST_F(SessionTest, DatagramsFlowAgainAfterAnOutageFilledTheCongestionWindow) {
    QuicServer server({.alpn = Hub::ALPN});
    LossyLink link(server.port(), 1, {.delay = 20ms});
    Peer peer = open(server, link.port());
    collect<Ping>(peer, 2);  // by now nothing but datagrams is in flight
    link.set_conditions({.loss = 1});
    // Together 75,000 bytes, none of which is acknowledged. QUIC does not resend datagrams, so
    // their room in the congestion window comes back only if they are declared lost.
    for (u32 seq = 0; seq < 300; ++seq) session->send(VoicePacket{seq, Bytes(2000)});  // 250 bytes, packed
    std::this_thread::sleep_for(500ms);

    link.set_conditions({.delay = 20ms});
    session->send(InputRecord{1});
    EXPECT_THAT(collect<Input>(peer, 1), ElementsAre(Input{0, {{1}}}));
}

TEST_F(SessionTest, ADatagramThatIsSentFreesItsRoomInTheQueue) {
    QuicServer server({.alpn = Hub::ALPN});
    Peer peer = open(server);
    const std::string audio = numbered_text(1000, 0);
    for (int round = 0; round < 120; ++round) {  // together more than the queue's 1 MiB
        // Each round waits for its ten packets, so about 10,000 bytes are queued at a time. If
        // sent ones kept their room, the queue would be full by the 105th round.
        for (u32 seq = 0; seq < 10; ++seq) session->send(VoicePacket{seq, {audio.begin(), audio.end()}});
        ASSERT_EQ(collect<VoicePacket>(peer, 10).size(), 10U);
    }
}

TEST_F(SessionTest, GoesThroughARetryAndKeyUpdates) {
    QuicServer server({.alpn = Hub::ALPN, .retry = true});
    Peer peer = open(server);
    // QUIC allows a key update only once the handshake is confirmed, so it is tried until it
    // succeeds.
    wait_until([&] { return peer.update_keys(); });
    peer.send_tls_message(hex("18 000001 00"));  // the same in the manner of TLS, which QUIC forbids
    peer.send<HubServerMessage>(hub_server::Notice{"new keys"});
    EXPECT_EQ(next_notice(), "new keys");
    session->send(emote("wave"));
    EXPECT_EQ(peer.read<HubClientMessage>(), emote("wave"));
}

TEST_F(SessionTest, EveryFrameComesBeforeTheOneClosed) {
    const auto then_finish = [](const char* bytes) {
        return [=](Peer& peer) {
            peer.send_bytes(hex(bytes));
            peer.finish_stream();
        };
    };
    // The byte counts in the reasons belong to the part being read: "05 00" is half a length,
    // while "05 00 00 00" is a whole length with nothing after it. "01 00 40 00" is 0x400001, one
    // more than the limit.
    const std::pair<std::function<void(Peer&)>, const char*> endings[] = {
        {&Peer::close, "bağlantı kapandı"},
        {&Peer::finish_stream, "sunucu kanalı kapattı"},
        {&Peer::reset_stream, "okuma hatası: the server reset the stream (code 7)"},
        {then_finish("05 00"), "okuma hatası: stream finished early (2 bytes read)"},
        {then_finish("05 00 00 00"), "okuma hatası: stream finished early (0 bytes read)"},
        {then_finish("01 00 40 00"), "çerçeve çok büyük: 4194305"},
        {then_finish("00 00 00 00 | 02 00 00 00 05 00"), "protokol hatası: mesaj kod çözme hatası"},
    };
    QuicServer server({.alpn = Hub::ALPN});
    for (const auto& [ending, reason] : endings) {
        Peer peer = open(server);
        for (const char* text : {"a", "b", "c"}) peer.send<HubServerMessage>(hub_server::Notice{text});
        ending(peer);
        for (const char* text : {"a", "b", "c"}) EXPECT_EQ(next_notice(), text);
        EXPECT_EQ(next<Closed>().reason, reason);
        session->send(Close{});
        // In the first case the server itself closed, so there is no close from the client to wait
        // for. Comparing addresses is enough, as `reason` comes from this very table.
        if (reason != endings[0].second) peer.wait_for_close();
        // Closing a session that has already ended must not bring a second `Closed`.
        EXPECT_TRUE(events.empty() && session->drain().empty()) << reason;
    }
}

TEST_F(SessionTest, EndsWhenAWriteIsRefused) {
    QuicServer server({.alpn = Hub::ALPN});
    Peer peer = open(server);
    peer.stop_reading();
    // Sent after the server stopped reading, so its arrival shows that the other direction still
    // works.
    peer.send<HubServerMessage>(hub_server::Notice{"deaf"});
    next_notice();
    session->send(emote("wave"));
    EXPECT_EQ(next<Closed>().reason, "yazma hatası: the server stopped reading the stream");
}

TEST_F(SessionTest, ClosingWaitsForTheLastMessagesToArrive) {
    QuicServer server({.alpn = Hub::ALPN});
    LossyLink link(server.port(), 1);
    Peer peer = open(server, link.port());
    link.set_conditions({.loss = 1});
    session->send(emote(numbered_text(5000, 0)));
    session->send(HubClientMessage(Leave{}));
    session->send(Close{});
    // The client is told at once, although nothing has reached the server yet.
    EXPECT_EQ(next<Closed>().reason, "client kapattı");
    // Lets several packets get lost before the link recovers, so the messages can only arrive by
    // being resent after the close was asked for.
    wait_until([&] { return link.lost() >= 6; });

    link.set_conditions({});
    EXPECT_EQ(peer.read<HubClientMessage>(), emote(numbered_text(5000, 0)));
    EXPECT_EQ(peer.read<HubClientMessage>(), HubClientMessage(Leave{}));
    EXPECT_EQ(peer.wait_for_close(), "application 0: client ayrildi");
    EXPECT_TRUE(peer.status().stream_finished);
}

TEST_F(SessionTest, ClosingDoesNotWaitForEver) {
    QuicServer server({.alpn = Hub::ALPN});
    LossyLink link(server.port(), 1);
    Peer peer = open(server, link.port());
    link.set_conditions({.delay = 1500ms});  // no acknowledgement is back within the two seconds
    // A mebibyte is far more than may be in flight before the first acknowledgement, so the stream
    // can't be finished in time.
    session->send(emote(numbered_text(1 << 20, 0)));
    // Dropping the handle closes the session as `Close` does, with the same text for the server.
    session.reset();
    EXPECT_EQ(peer.wait_for_close(), "application 0: client ayrildi");
    EXPECT_FALSE(peer.status().stream_finished);
}

}  // namespace
}  // namespace zav::net
