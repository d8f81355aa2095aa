/*
 * Drives a ZavHub object against a server whose messages the test chooses. The tests follow text
 * in both directions, the avatars that a snapshot and the descriptions build together, the ticks
 * that process() makes of frame times, and the replacement of one session by another.
 */
#include "protocol/hub.hpp"

#include "client/script_fixture.hpp"

namespace zav::test {
namespace {

// The constructor already starts the session, so a test begins connected but not yet welcomed.
class ZavHub : public SessionScript<Hub> {
protected:
    ZavHub() : SessionScript("ZavHub") { start(); }
};

INSTANTIATE_TEST_SUITE_P(, ZavHub, both_entries());

TEST_P(ZavHub, ShowsEveryMessage) {
    using namespace hub_server;
    EXPECT_EQ(show("my_net_id"), "-1");
    // The second Avatar for id 3 replaces the first, which is why the snapshot below shows 'Işıl'.
    // The field holding "hidden" never reaches the script.
    expect_every_message({
        {HubWelcome{"kıyı-1", UINT32_MAX, uuid(0x10), 5, 15},
         "{type: 'welcome', shard: 'kıyı-1', net_id: 4294967295, account: @1}"},
        {Rejected{reject_reason::ServerFull{}}, "{type: 'rejected', reason: 'sunucu dolu'}"},
        {Avatar{3, {uuid(0x10), "Ada", {"a", "b"}, "hidden", uuid(0x20)}},
         "{type: 'avatar', id: 3, account: @1, name: 'Ada', cosmetics: ['a', 'b'], crew: @2}"},
        {Avatar{3, {uuid(0x10), "Işıl"}},
         "{type: 'avatar', id: 3, account: @1, name: 'Işıl', cosmetics: [], crew: ''}"},
        {Chat{"genel", uuid(0x10), "Ada", "selam"},
         "{type: 'chat', channel: 'genel', from: @1, name: 'Ada', text: 'selam'}"},
        {Emote{3, "wave"}, "{type: 'emote', id: 3, emote: 'wave'}"},
        {Notice{""}, "{type: 'notice', text: ''}"},
        {Closed{"bakım"}, "{type: 'closed', reason: 'bakım'}"},
    });
    // A value of 51 shows as moving and 50 as standing. Entity 4 has no Avatar message, so its
    // name is empty.
    deliver_snapshot({9, 0, {}, {{3, {}, 100, 200, -300, 16384, STATE_SPRINTING, 51}, {.id = 4, .value = 50}}});
    EXPECT_EQ(show("avatars"),
              "[{id: 3, pos: Vector3(1, 2, -3), yaw: 1.570796, moving: true, sprinting: true, name: 'Işıl'}, "
              "{id: 4, pos: Vector3(0, 0, 0), yaw: 0.0, moving: false, sprinting: false, name: ''}]");

    EXPECT_EQ(show("is_online"), "true");
    peer->close();
    EXPECT_EQ(next_event(), "{type: 'closed', reason: 'bağlantı kapandı'}");
    EXPECT_EQ(show("is_online"), "false");
}

TEST_P(ZavHub, WhatIsNoCharacterGoesOutAsAReplacement) {
    event_for(HubWelcome{});
    // Lone surrogates and a value above U+10FFFF, which the engine encodes like characters.
    node.call("chat", "a\xED\xA0\x80z", "\xED\xBF\xBF\xF4\x90\x80\x80ş😀");
    EXPECT_EQ(peer->read<ClientMessage>(), ClientMessage(hub_client::Chat{"a\uFFFDz", "\uFFFD\uFFFDş😀"}));
}

TEST_P(ZavHub, MakesUpForHalfASecondOfAStall) {
    event_for(HubWelcome{.tick_hz = 15});
    node.call("process", 1.0);
    // Half a second at 15 Hz is 7.5 ticks, of which the 7 whole ones are sent.
    EXPECT_EQ(leave_and_collect<Input>().size(), 7U);
}

TEST_P(ZavHub, TicksEvenAtTheSlowestRate) {
    event_for(HubWelcome{.net_id = 1, .tick_hz = 0});
    deliver_snapshot({1, 0, {}, {{.id = 1, .y = 300}}});
    // A rate of 0 runs as 1 Hz. The long stall still yields one tick, sent before there is any
    // input.
    node.call("process", 5.0);
    node.call("set_input", 0, 1, 0, true);
    // 1.25 s bring the second tick, which moves the player by one second of sprinting.
    for (int frame = 0; frame < 5; ++frame) node.call("process", 0.25);
    EXPECT_THAT(node.call("local_position").floats,
                testing::ElementsAre(0, 3, shipped_content()->balance.movement.sprint_speed));
    EXPECT_EQ(leave_and_collect<Input>().back(), (Input{1, {{2, 0, 127, 0, BUTTON_SPRINT, 0, 1}, {1}}}));
}

TEST_P(ZavHub, OnlyASuccessfulStartReplacesTheSession) {
    event_for(HubWelcome{});
    EXPECT_EQ(show("start", server.address(), "abc", ""), "false");
    node.call("chat", "genel", "hâlâ buradayım");
    node.call("emote", "wave");
    // start() below overwrites `peer`, so a copy keeps the old connection readable.
    Peer first = *peer;
    EXPECT_EQ(first.read<ClientMessage>(), ClientMessage(hub_client::Chat{"genel", "hâlâ buradayım"}));
    EXPECT_EQ(first.read<ClientMessage>(), ClientMessage(hub_client::Emote{"wave"}));

    start();
    EXPECT_EQ(first.wait_for_close(), "application 0: client ayrildi");
    EXPECT_FALSE(first.take_frame());
    // The new session is connected but not welcomed, hence not online.
    EXPECT_EQ(show("is_online"), "false");
    // A successful start does not clear the error of the failed one.
    EXPECT_EQ(show("last_error"), "'sertifika parmak izi geçersiz'");
}

}  // namespace
}  // namespace zav::test
