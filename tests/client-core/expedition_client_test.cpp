/*
 * Tests the expedition client in two ways. ExpeditionClientTest scripts the server's messages and
 * holds the clock still, so exact positions can be expected after each snapshot; ImpossibleRadius
 * reuses it for welcomes that must be refused. AgainstTheSameStep runs a simulating GameServer
 * instead, and a test has to drive both sides itself: receive() and tick() for the server, poll()
 * for the client. Positions travel as whole hundredths of a metre, so .x = 100 reads back as 1.
 */
#include "client-core/scripted_server.hpp"
#include "support/audio.hpp"
#include "support/game_server.hpp"
#include "support/lossy_link.hpp"

namespace zav::core {
namespace {

f32 length(sim::Position offset) {
    return std::hypot(offset.x, offset.y, offset.z);
}

class ExpeditionClientTest : public ScriptedServer<Expedition, ExpeditionClient> {
protected:
    ExpeditionClientTest() : ScriptedServer(std::nullopt) {
        shelf.add(make_chunk({0, 0}, [](int, int) { return 2060; }));
    }

    /// To a world of one level chunk.
    void welcome() {
        WorldInfo world = shelf.world(http);
        // A single chunk makes for two events, the welcome and its ChunkReady, and leaves eight
        // for a second welcome to fetch.
        world.chunks = {world.chunks.back()};
        peer.send<ServerMessage>(ExpeditionWelcome{.net_id = 7, .tick_hz = 10, .world = world});
        poll_for(2);
    }

    f32 x() const { return client.local_position().value().x; }

    PackShelf shelf{{0, 0}, 1};
    HttpServer http{shelf.handler()};
};

TEST_F(ExpeditionClientTest, PredictsOnlyWhileThePlayerMovesTheBody) {
    // Id 7 is the net_id that welcome() hands out, which makes this entity the player's own body.
    const auto at = [](i32 x, u8 state = 0) {
        return std::vector<EntityState>{{.id = 7, .x = x, .y = 300, .state = state}};
    };
    const auto walk = [&] { client.send_input({.move_x = 127}); };
    welcome();
    deliver(at(100));  // without the player's own state
    walk();
    EXPECT_EQ(x(), 1);

    deliver(at(1000), SelfState{.carry_kg = 10, .carrying = 3});
    walk();
    // One step is 3.4 * 0.8 * 0.6 / 30 = 0.0544 m; at the welcome's 10 Hz it would be 0.1632.
    EXPECT_NEAR(x(), 10 + 3.4 * 0.8 * 0.6 / 30, 1e-5);  // at the content's rate, not the welcome's
    // The entity list shows the player's own body where prediction has put it, not at the
    // snapshot's 10.
    EXPECT_EQ(client.entities(now)[0].position.x, x());

    // In this case and the next, input must not move the body, so the earlier lead is dropped and
    // the snapshot's position stands.
    deliver(at(1100, STATE_NO_PREDICT), SelfState{});
    walk();
    EXPECT_EQ(x(), 11);
    deliver(at(1200), SelfState{.state = PlayerStatus::Downed});
    walk();
    EXPECT_EQ(x(), 12);
    deliver(std::vector<EntityState>{});
    EXPECT_FALSE(client.local_position());
}

TEST_F(ExpeditionClientTest, ShowsOthersThreeTicksAgo) {
    welcome();
    deliver({{.id = 8, .x = 100}});
    deliver({{.id = 8, .x = 300}});
    // The second snapshot sets the clock to tick 2, and 250 ms at 10 Hz make it 4.5. Three ticks
    // earlier is 1.5, halfway between 1 m and 3 m.
    EXPECT_FLOAT_EQ(client.entities(now + 250ms)[0].position.x, 2);
}

TEST_F(ExpeditionClientTest, ASecondWelcomeKeepsItsChunksAndFetchesTheRest) {
    welcome();
    WorldInfo world = shelf.world(http);
    world.origin_x = 1;
    peer.send<ServerMessage>(ExpeditionWelcome{.world = world});
    // The welcome itself, then the eight chunks not yet held.
    const Events events = poll_for(1 + 8);
    EXPECT_EQ(std::get<ChunkReady>(events[1]), (ChunkReady{1, 0}));
    EXPECT_EQ(client.region()->height_at({-1, 1}), 3);
    EXPECT_EQ(client.chunks().size(), 9U);
    // Counted over both welcomes: one request for the first and eight for the second, so the chunk
    // already held is not fetched again.
    EXPECT_EQ(http.requested_paths().size(), 9U);
}

class ImpossibleRadius : public ExpeditionClientTest, public testing::WithParamInterface<i32> {};

TEST_P(ImpossibleRadius, ClosesTheSession) {
    peer.send<ServerMessage>(ExpeditionWelcome{.world = {.radius = GetParam()}});
    peer.send<ServerMessage>(Closed{"never heard"});
    const Events events = poll_for(1);
    // This Closed is the client's own, made when the welcome fails to decode. The one the server
    // sent afterwards must not come through.
    EXPECT_EQ(std::get<ServerMessage>(events[0]), ServerMessage(Closed{"protokol hatası: mesaj kod çözme hatası"}));
    peer.wait_for_close();
    EXPECT_TRUE(events.size() == 1 && client.poll(now).empty() && !client.welcome());
}

INSTANTIATE_TEST_SUITE_P(, ImpossibleRadius, testing::Values(-1, 257));

class AgainstTheSameStep : public testing::Test {
protected:
    ExpeditionClient join(const Invitation& invitation) {
        ExpeditionClient client = ExpeditionClient::connect(invitation, test_content(), std::nullopt).value();
        // The server only receives until all nine chunks are in; its ticks, and with them the
        // snapshots that give the player a position, begin in the second wait.
        wait_until([&] {
            server.receive();
            client.poll(Clock::now());
            return client.chunks().size() == 9;
        });
        wait_until([&] {
            server.tick();
            client.poll(Clock::now());
            return client.local_position().has_value();
        });
        return client;
    }

    /// Round a wide circle, sprinting half of the time.
    static InputRecord stroll(u32 tick) {
        // A full turn takes 100 * pi, about 314 ticks. The last field is 0 for ticks 0 to 39, 1
        // for 40 to 79, and so on.
        return {0, static_cast<i8>(127 * std::cos(tick / 50.0)), static_cast<i8>(127 * std::sin(tick / 50.0)), 0,
                static_cast<u16>(tick / 40 % 2)};
    }

    // Needs a player on the server, so call it only after join().
    const GameServer::Player& on_server() const { return server.players().front(); }

    GameServer server{*test_content(), 1};
};

TEST_F(AgainstTheSameStep, CorrectionsStayWithinTheWiresRounding) {
    ExpeditionClient client = join(invitation_to(server.quic()));
    const sim::Position start = client.local_position().value();
    for (u32 seq = 1; seq <= 150; ++seq) {
        client.send_input(stroll(seq));
        if (seq % 3 != 0) continue;
        // The newest snapshot comes from the tick of the previous round, or from join() when seq
        // is 3, where the expected ack is 0.
        wait_until([&] {
            client.poll(Clock::now());
            return client.self_state()->input_ack == seq - 3;  // so three inputs are replayed
        });
        ASSERT_LT(length(client.correction()), 0.02F) << seq;
        // A whole second of fading leaves next to nothing, so the next round measures only its own
        // miss.
        client.fade_correction(1);
        // The tick must find all three inputs on the server, or the two sides would step through
        // different input.
        wait_until([&] {
            server.receive();
            return on_server().input_ack == seq;
        });
        server.tick();
    }
    // Without this, a client that never moved would pass.
    EXPECT_GT(length(client.local_position().value() - start), 10);
}

TEST_F(AgainstTheSameStep, ThePredictionSettlesOverASlowAndLossyLink) {
    LossyLink link(server.quic().port(), 3);
    // The address is the link's but the fingerprint the server's, since the connection still ends
    // there.
    ExpeditionClient client = join({"127.0.0.1:" + std::to_string(link.port()), server.quic().fingerprint(), "a"});
    const sim::Position start = on_server().body.position;
    const auto frame = [&](InputRecord input) {
        client.send_input(input);
        std::this_thread::sleep_for(10ms);
        server.receive();
        server.tick();
        client.poll(Clock::now());
        client.fade_correction(1.0 / 30);
    };
    link.set_conditions({.loss = 1});  // some inputs never arrive, so the prediction is really wrong
    for (u32 tick = 0; tick < 10; ++tick) frame(stroll(tick));
    link.set_conditions({.loss = 0.2, .delay = 100ms});
    for (u32 tick = 10; tick < 100; ++tick) frame(stroll(tick));
    // The walk used inputs 1 to 100, so an ack above 100 belongs to an idle one. Both sides then
    // stand still and can meet within a centimetre.
    wait_until([&] {
        frame({});
        return client.self_state()->input_ack > 100 &&
               length(*client.local_position() - on_server().body.position) < 0.01F;
    });
    EXPECT_GT(length(on_server().body.position - start), 1);
}

TEST_F(AgainstTheSameStep, OnePlayerHearsAnother) {
    ExpeditionClient speaker = join(invitation_to(server.quic(), "a"));
    ExpeditionClient listener = join(invitation_to(server.quic(), "b"));
    speaker.voice().configure({.transmit = true});
    // 882 samples at 44.1 kHz are one frame of 960 at 48 kHz. The resampler needs a sample beyond
    // the last one it puts out, so without the + 1 the seventh frame would be one sample short.
    speaker.push_voice_capture(hum(300, 0, 7 * 882 + 1, 44'100), 44'100);
    std::vector<ExpeditionEvent> events;
    speaker.request_entity_info(1);  // follows the voice to the server, as the notice below does to the listener
    wait_until([&] {
        server.receive();
        speaker.poll(Clock::now());
        return speaker.entity_info(1) != nullptr;
    });
    server.receive();
    server.broadcast(Rejected{});
    wait_until([&] {
        for (ExpeditionEvent& event : listener.poll(Clock::now())) events.push_back(std::move(event));
        // Exactly two, the speaker's first voice and then the notice; a further event in the same
        // poll would keep this from ever being true.
        return events.size() == 2;
    });
    EXPECT_EQ(std::get<VoiceSpeaker>(events[0]).net_id, 1U);

    std::vector<f32> heard(7 * FRAME_SAMPLES);
    listener.voice().pull_playback(1, heard, Clock::now());
    EXPECT_GT(share_at(heard, 300), 0.6);
}

}  // namespace
}  // namespace zav::core
