/*
 * Checks how the hub client turns addresses, server messages and the player's input into state and
 * traffic. resolve_addr is tested alone; the other tests share a scripted server, whose peer
 * records what the client sends while deliver() feeds it messages and snapshots under a clock that
 * stands still.
 */
#include <fstream>

#include "client-core/address.hpp"
#include "client-core/scripted_server.hpp"

namespace zav::core {
namespace {

TEST(Address, IsALiteralOrANameWithAPort) {
    EXPECT_EQ(resolve_addr("127.0.0.1:4433"), net::Address(asio::ip::address_v4::loopback(), 4433));
    EXPECT_EQ(resolve_addr("[::1]:65535"), net::Address(asio::ip::address_v6::loopback(), 65535));
    // The system may answer with IPv4 or IPv6, so only the kind of address is checked.
    EXPECT_TRUE(resolve_addr("localhost:1").value().address().is_loopback());
    for (const char* text :
         {"", "127.0.0.1", ":1", "[]:1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:http", "a b:1"}) {
        EXPECT_FALSE(resolve_addr(text)) << text;
    }
}

class HubClientTest : public ScriptedServer<Hub, HubClient> {};

TEST_F(HubClientTest, SaysHelloAndGoodbye) {
    const content::ContentDb& db = *test_content();
    EXPECT_EQ(hello, (Hello{PROTOCOL_VERSION, db.manifest.version, content_hash(db), 1, 1, "0.1.0", "bilet"}));
    // Sent before the welcome, so it is dropped and takes no sequence number: the input after the
    // welcome is the one with seq 1.
    client.send_input({});
    deliver(HubWelcome{.tick_hz = 20});
    EXPECT_TRUE(client.is_online());
    client.send_input({.lantern = 1});
    client.send_emote("wave");
    client.leave();
    client.send_input({});
    EXPECT_FALSE(client.is_online());

    EXPECT_EQ(peer.wait_for_close(), "application 0: client ayrildi");
    EXPECT_EQ(peer.read<HubClientMessage>(), HubClientMessage(hub_client::Emote{"wave"}));
    EXPECT_EQ(peer.read<HubClientMessage>(), HubClientMessage(Leave{}));
    std::vector<ClientDatagram> datagrams = peer.take_datagrams();
    // The client pings on its own schedule, so the number of pings is not fixed.
    std::erase_if(datagrams, [](const ClientDatagram& datagram) { return std::holds_alternative<Ping>(datagram); });
    EXPECT_EQ(datagrams, (std::vector<ClientDatagram>{Input{0, {{.seq = 1, .lantern = 1}}}}));
    // Leaving by choice yields no Closed event.
    EXPECT_TRUE(client.poll(now).empty());
}

TEST_F(HubClientTest, AFailedAttemptIsOneClosedAndAllClientsShareTwoWorkers) {
    // connect() still returns a client here; the failure only shows up later, through poll().
    HubClient other = HubClient::connect({server.address(), std::string(64, '0'), ""}, test_content()).value();
    std::vector<HubServerMessage> messages;
    wait_until([&] { return !(messages = other.poll(now)).empty(); });
    EXPECT_THAT(std::get<Closed>(messages.at(0)).reason, testing::StartsWith("bağlantı koptu: "));
    EXPECT_TRUE(messages.size() == 1 && other.poll(now).empty());

    int workers = 0;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        // Linux keeps at most 15 characters of a thread's name, and this one fits.
        std::ifstream(thread.path() / "comm") >> name;
        workers += name == "zavrelin-net";
    }
    // Both clients are still alive here, so a pool for each would count more.
    EXPECT_EQ(workers, 2);
}

TEST_F(HubClientTest, TakesTheWelcomesTickRateWithinBounds) {
    EXPECT_EQ(client.tick_hz(), 15U);
    // The bounds are 1 and 1000; a rate of 0 would leave a tick without a length.
    for (const auto& [announced, taken] : {std::pair(20U, 20U), {0U, 1U}, {UINT32_MAX, 1000U}}) {
        deliver(HubWelcome{.tick_hz = announced});
        EXPECT_EQ(client.tick_hz(), taken);
    }
}

TEST_F(HubClientTest, WalksOnItsOwnUntilTheServerIsTooFarAway) {
    deliver(HubWelcome{.net_id = 7, .tick_hz = 10});
    deliver({{.id = 8}});
    EXPECT_FALSE(client.local_position());
    deliver({{.id = 7, .y = 300}});
    client.send_input({.move_z = 127});
    // Full speed for one tick of the welcome's 10 Hz: 3.4 m/s for 0.1 s.
    const sim::Position walked{0, 3, 3.4F * 0.1F};
    EXPECT_EQ(client.local_position(), walked);

    // The server is now 2.42 m away on the ground and 87 m in height, yet the walked position
    // stays: height does not count.
    deliver({{.id = 7, .x = 240, .y = 9000}, {.id = 8, .x = 100}});
    EXPECT_EQ(client.avatars(now)[0].position, walked);
    // At 2.62 m the client gives up its own position and takes the server's whole, height
    // included.
    deliver({{.id = 7, .x = 260}, {.id = 8, .x = 300}});
    EXPECT_EQ(client.local_position(), (sim::Position{2.6F, 0, 0}));
    // The fourth snapshot put the clock at 4, and 150 ms make it 5.5. Two ticks earlier is 3.5,
    // halfway between 1 m and 3 m.
    EXPECT_FLOAT_EQ(client.avatars(now + 150ms)[1].position.x, 2);  // two ticks behind
}

}  // namespace
}  // namespace zav::core
