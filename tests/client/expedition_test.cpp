/*
 * Drives a ZavExpedition object as a script would, against a server whose messages the test
 * chooses, and compares what the script sees with literal text. Messages come back as events
 * through poll(), snapshots change the state that me(), entities() and local_position() show, and
 * inputs and voice go out as datagrams that the server collects once the session is left. Other
 * tests cover the terrain that chunk packs bring and the voice settings, both of which also answer
 * without a running session. Each test runs through both engine entries.
 */
#include "client/input.hpp"
#include "client/script_fixture.hpp"
#include "support/audio.hpp"
#include "support/pack_shelf.hpp"
#include "support/temp_dir.hpp"

namespace zav::test {
namespace {

class ZavExpedition : public SessionScript<Expedition> {
protected:
    ZavExpedition() : SessionScript("ZavExpedition") {}

    // The empty text is the cache directory. The net id 7 matters to later tests: the entity with
    // this id in a snapshot is the player, and sets local_position().
    void join() {
        start("");
        event_for(ExpeditionWelcome{.net_id = 7, .tick_hz = 30});
    }
};

INSTANTIATE_TEST_SUITE_P(, ZavExpedition, both_entries());

TEST_P(ZavExpedition, ShowsEveryMessage) {
    using namespace expedition_server;
    const Uuid a = uuid(0x10);
    const Uuid b = uuid(0x20);
    // Of these chunks only (0, 2), a ground kind with a pack key, is missing from wall_chunks at
    // the end. The ground chunk at (0, 1) has no pack key here and is listed with the walls.
    const WorldInfo world{-1,
                          2,
                          3,
                          0,
                          "",
                          {{0, 0, 0, ChunkKind::WallA},
                           {0, 1, 0, ChunkKind::GroundA},
                           {0, 2, 0, ChunkKind::GroundD, "", PackKey{}},
                           {0, 3, 0, ChunkKind::WallB, "", PackKey{}}}};
    start("");
    // The largest tick, UINT64_MAX, reaches the script as -1, because script integers are signed
    // 64-bit. The relic's own type moves to info_type, since "type" already names the message. Of
    // the two discoveries in Ended only the number is shown.
    expect_every_message({
        {ExpeditionWelcome{a, b, "Korlar", 7, a, UINT64_MAX, 30, world, true, b, {{a, "Ada", 2}}, false},
         "{type: 'welcome', expedition_id: @1, crew_id: @2, crew_name: 'Korlar', net_id: 7, account: @1, "
         "tick: -1, tick_hz: 30, origin_x: -1, origin_z: 2, radius: 3, chunks_total: 2, tide: true, "
         "start_beacon: @2, resumed: false, crew: [{account: @1, name: 'Ada', slot: 2}]}"},
        {Rejected{reject_reason::TicketExpired{}}, "{type: 'rejected', reason: 'biletin süresi doldu'}"},
        {expedition_server::EntityInfo{4, entity_info::Relic{"r", 2}},
         "{type: 'entity_info', item: 'r', count: 2, info_type: 'relic', id: 4}"},
        {Event{game_event::Downed{a}}, "{kind: 'downed', account: @1, type: 'event'}"},
        {Chat{a, "Ada", "selam"}, "{type: 'chat', from: @1, name: 'Ada', text: 'selam'}"},
        {WorldDelta{9, {{a, 1, 2}}, true},
         "{type: 'world_delta', beacons: [{id: @1, fuel: 1.0, radius: 2.0}], tide: true}"},
        {Ended{Outcome::Lost, 1, 2, 3, {{"r", 4}}, {a, b}, 5, true},
         "{type: 'ended', outcome: 'lost', duration_s: 1.0, fuel_home: 2.0, fuel_delivered: 3.0, "
         "items: [{item: 'r', count: 4}], discoveries: 2, charted_chunks: 5}"},
        {Voice{"u", "t", "r"}, "{type: 'voice', url: 'u', token: 't', room: 'r'}"},
        {Closed{"bitti"}, "{type: 'closed', reason: 'bitti'}"},
    });
    // The world from the welcome still answers after the Closed message that ended the table.
    EXPECT_EQ(show("wall_chunks"), "Vector2i[Vector2i(0, 0), Vector2i(0, 1), Vector2i(0, 3)]");
}

TEST_P(ZavExpedition, ShowsEveryGameEvent) {
    using namespace game_event;
    const Uuid a = uuid(0x10);
    const Uuid b = uuid(0x20);
    const std::pair<GameEvent, std::string> in_wire_order[] = {
        {Discovery{a, DiscoveryKind::FirstFire, {}, b, "n", true},
         "'discovery', discovery: @1, discovery_kind: 'first_fire', anchor: '', by: @2, by_name: 'n', "
         "already_claimed: true"},
        {BeaconLit{a, b, "n"}, "'beacon_lit', beacon: @1, by: @2, by_name: 'n'"},
        {FuelDelivered{a, b, 2}, "'fuel_delivered', beacon: @1, by: @2, amount: 2.0"},
        {ItemFound{a, "i", 2}, "'item_found', by: @1, item: 'i', count: 2"},
        {CacheRecovered{a, b}, "'cache_recovered', cache: @1, by: @2"},
        {Downed{a}, "'downed', account: @1"},
        {Revived{a, b}, "'revived', account: @1, by: @2"},
        {Extracted{a, 1, 2}, "'extracted', account: @1, fuel: 1.0, items: 2"},
        {LanternOut{a}, "'lantern_out', account: @1"},
        {Connection{a, true}, "'connection', account: @1, connected: true"},
        {Notice{"t"}, "'notice', text: 't'"},
    };
    join();
    std::set<size_t> seen;
    for (size_t index = 0; const auto& [event, shown] : in_wire_order) {
        // The position in the table must equal the index in the variant, so moving or inserting an
        // alternative fails here even if each text is still right.
        EXPECT_EQ(event.index(), index++);
        EXPECT_EQ(event_for(expedition_server::Event{event}), with_uuids("{kind: " + shown + ", type: 'event'}"));
        seen.insert(event.index());
    }
    // Catches alternatives added at the end, which the index check above cannot notice.
    EXPECT_THAT(unseen_alternatives<GameEvent>(seen), testing::IsEmpty()) << "these need a case here";
}

TEST_P(ZavExpedition, AsksForADescriptionUntilItHasOne) {
    using namespace entity_info;
    const Uuid a = uuid(0x10);
    const std::pair<EntityInfo, std::string> in_wire_order[] = {
        {Player{a, "n", 1, {"c"}}, "'player', account: @1, name: 'n', slot: 1, cosmetics: ['c']"},
        {Vein{2}, "'vein', initial: 2.0"},
        {Relic{"i", 2}, "'relic', item: 'i', count: 2"},
        {Personal{"i", "a"}, "'personal', item: 'i', anchor: 'a'"},
        {BeaconSite{a}, "'beacon_site', discovery: @1"},
        {Beacon{a, "n", true}, "'beacon', beacon_id: @1, name: 'n', is_start: true"},
        {Landmark{a, "a", true, false}, "'landmark', discovery: @1, anchor: 'a', wonder: true, already_claimed: false"},
        {Cache{a, uuid(0x20)}, "'cache', cache_id: @1, crew: @2"},
        {Light{}, "'light'"},
        {Moth{}, "'moth'"},
        {FuelPickup{2}, "'fuel_pickup', fuel: 2.0"},
    };
    join();
    // Each miss returns an empty dictionary and sends a request, so two calls give two requests.
    // The id is cut to 32 bits: 2^32 + 5 asks for entity 5.
    for (int miss = 0; miss < 2; ++miss) {
        EXPECT_EQ(show("entity_info", (i64{1} << 32) + 5), "{}");
        EXPECT_EQ(peer->read<ClientMessage>(), ClientMessage(expedition_client::EntityInfoRequest{5}));
    }
    std::set<size_t> seen;
    for (size_t index = 0; const auto& [info, shown] : in_wire_order) {
        EXPECT_EQ(info.index(), index++);
        // The same id is described anew each time, so the latest description has to replace the
        // one before.
        event_for(expedition_server::EntityInfo{5, info});
        EXPECT_EQ(show("entity_info", 5), with_uuids("{type: " + shown + "}"));
        seen.insert(info.index());
    }
    EXPECT_THAT(unseen_alternatives<EntityInfo>(seen), testing::IsEmpty()) << "these need a case here";
    // Messages arrive in order, so if one of the lookups above had sent another request, the
    // server would read it before this chat.
    node.call("send_chat", "başka soru yok");
    EXPECT_EQ(peer->read<ClientMessage>(), ClientMessage(expedition_client::Chat{"başka soru yok"}));
}

TEST_P(ZavExpedition, ShowsThePlayerAndTheEntities) {
    join();
    // UINT32_MAX as the carried entity must show as 4294967295, not as -1, which stands for
    // carrying nothing further down.
    const SelfState me{
        PlayerStatus::Downed, 1, 2, 3, 4, 5, 6, 7, 2, true, 8, 9, Interaction{10, InteractKind::PickFuel, 0.5F}, 11,
        UINT32_MAX,           12};
    // Positions travel in hundredths, so 100, 200, -150 show as 1, 2, -1.5, and the value 250 as
    // 2.5. Yaw divides a turn into 65536 steps, which makes 32768 half a turn, or 3.141593.
    deliver_snapshot({1, 0, me, {{7, EntityKind::FuelPickup, 100, 200, -150, 32768, 3, 250}}});
    EXPECT_EQ(show("me"),
              "{state: 'downed', exposure: 1.0, protection: 2.0, fog: 3.0, fuel: 4.0, crew_fuel: 5.0, "
              "carry_kg: 6.0, items: 7, lantern_tier: 2, lantern_lit: true, dim: 8.0, burst_cd: 9.0, "
              "interact_target: 10, interact_kind: 'pick_fuel', interact_progress: 0.5, "
              "extract_progress: 11.0, carrying: 4294967295}");
    EXPECT_EQ(show("entities"),
              "[{id: 7, kind: 'fuel_pickup', pos: Vector3(1, 2, -1.5), yaw: 3.141593, state: 3, value: 2.5}]");

    std::this_thread::sleep_for(2ms);  // so that the session is older than the ping that is answered
    deliver(Pong{0, 5'000'000});
    EXPECT_GT(node.call("rtt_ms").number, 0);
    // The tick can only be bounded from below, because it runs on with time after the pong; the
    // pattern further down leaves its last digits open for the same reason.
    EXPECT_GE(node.call("server_tick").number, 5'000'000);
    EXPECT_THAT(show("debug_info"),
                testing::MatchesRegex(R"(\{rtt_ms: [0-9]+.0, server_tick: 500[0-9]+.0, chunks: 0, x: 1.0, z: -1.5\})"));

    // A state without interaction, extraction or carried entity shows the placeholders -1, '' and
    // 0.0 in place of missing keys.
    deliver_snapshot({2, 0, SelfState{}});
    EXPECT_THAT(
        show("me"),
        testing::EndsWith(
            "interact_target: -1, interact_kind: '', interact_progress: 0.0, extract_progress: 0.0, carrying: -1}"));
    EXPECT_EQ(show("local_position"), "Vector3(1, 2, -1.5)");  // the prediction carries on without the entity
}

TEST_P(ZavExpedition, ACorrectionFadesWithEveryFrame) {
    join();
    deliver_snapshot({1, 0, SelfState{}, {{.id = 7}}});
    deliver_snapshot({2, 0, SelfState{}, {{.id = 7, .x = 100}}});
    // The second snapshot moves the player by 1 m, yet the shown position stays put at first: the
    // difference is kept as a correction that only process() reduces.
    EXPECT_EQ(show("local_position"), "Vector3(0, 0, 0)");
    node.call("process", 1.0 / 48);
    // The correction shrinks by 12 times the delta: 12 / 48 takes a quarter of the 1 m.
    EXPECT_EQ(show("local_position"), "Vector3(0.25, 0, 0)");
    node.call("process", std::nan(""));
    // A NaN delta must not spread into the position; it counts as a long frame and finishes the
    // correction.
    EXPECT_EQ(show("local_position"), "Vector3(1, 0, 0)");
}

TEST_P(ZavExpedition, ActionsGoOutOnceAndButtonsWithEveryTick) {
    join();
    // Nothing is sent between these two calls, so their actions add up while the motion, buttons
    // and lantern of the second call replace those of the first.
    node.call("set_input", 0, 0, 0, 0, 257, -3);
    node.call("set_input", 3, 4, std::numbers::pi / 2, 65537, 2, 5);
    node.call("process", 1.0);
    const std::vector<Input> inputs = leave_and_collect<Input>();
    const u32 tick_hz = shipped_content()->balance.expedition.tick_hz;
    ASSERT_EQ(std::ssize(inputs), client::TickAccumulator().advance(1.0, tick_hz, 0.25));  // a stall's worth
    // Newest record first, and the older one is repeated. The move (3, 4) scales to length 1 and
    // gives 0.6 * 127 = 76 and 0.8 * 127 = 102; a quarter turn is 16384. Buttons 65537 keep their
    // low bits, 1, and lantern 5 is limited to 2. Actions 257 and 2 become 1 | 2 = 3 in the first
    // tick and 0 in the second.
    EXPECT_EQ(inputs[1], (Input{0, {{2, 76, 102, 16384, 1, 0, 2}, {1, 76, 102, 16384, 1, 3, 2}}}));
}

TEST_P(ZavExpedition, AnswersAboutTheTerrainAlsoAfterLeaving) {
    PackShelf shelf({10, -5}, 0);
    shelf.radius = 1;
    // A flat chunk: the raw height 2060 stands for 3 m in the answers below.
    auto level = make_chunk({11, -6}, [](int, int) { return 2060; });
    level.decor = {{.kind = "kazik", .x = 10, .z = 20, .y = 5, .rot = 0.25F, .scale = 1.5F}};
    shelf.add(level);
    // The pack no longer matches its name in the world's list, so this chunk has to fail while the
    // other still loads.
    shelf.entries[0].name = "x";
    const HttpServer http(shelf.handler());
    const TempDir temp;
    // The test does not create this directory, and its name is not ASCII; the client has to cope
    // with both.
    start((temp.path() / "önbellek").string());
    event_for(ExpeditionWelcome{.world = shelf.world(http)});
    EXPECT_EQ(next_event(), "{type: 'chunk_failed', cx: 10, cz: -5, error: 'paket bütünlüğü bozuk: x'}");
    EXPECT_EQ(next_event(), "{type: 'chunk_ready', cx: 11, cz: -6}");
    EXPECT_TRUE(exists(temp.path() / "önbellek" / (shelf.entries[1].name + ".zvp")));
    // From here on the answers come from what was loaded before, with no session left.
    node.call("leave");

    EXPECT_EQ(show("loaded_chunks"), "1");
    // The chunk (11, -6) starts at x = 64, z = -64, so (70, -1) lies in it. The point (0, 0)
    // belongs to the failed chunk and gives 0.0; the two texts are simply joined.
    EXPECT_EQ(show("height_at", 70, -1) + show("height_at", 0, 0), "3.00.0");
    // Chunks are 64 m wide and counted from the origin chunk (10, -5). Just below 0 has to round
    // down to chunk 9, not towards zero, and 128 / 64 = 2 leads from -5 to -3.
    EXPECT_EQ(show("chunk_at", -0.001, 128), "Vector2i(9, -3)");
    EXPECT_EQ(show("chunk_origin", 11, -7), "Vector2(64, -128)");
    EXPECT_EQ(show("chunk_info", (i64{1} << 32) + 11, -6), "{biome: 'kiyi', fog: 0.5, moth: 0.25, flags: 0, epoch: 7}");
    // The decor's own x = 10 and z = 20 are offset by the chunk's origin: 64 + 10 = 74 and -64 +
    // 20 = -44. A rot of 0.25 is a quarter turn.
    EXPECT_EQ(show("chunk_decor", 11, -6), "[{kind: 'kazik', pos: Vector3(74, 5, -44), rot: 1.570796, scale: 1.5}]");
    EXPECT_EQ(show("chunk_mesh", 10, -5, 0), "null");
    const Value mesh = node.call("chunk_mesh", 11, -6, 1);
    ASSERT_EQ(mesh.show(), "<ArrayMesh>");
    // Level 1 has a vertex every 2 m, so 33 on a side and 33 * 33 = 1089 in the grid; the other
    // 132 are 4 * 33. Each has three floats.
    EXPECT_EQ(mesh.items[0].floats.size(), 3 * 1221U);
    EXPECT_THAT(std::span(mesh.items[0].floats).first(6), testing::ElementsAre(64, 3, -64, 66, 3, -64));
    EXPECT_THAT(std::span(mesh.items[1].floats).last(3), testing::ElementsAre(0, 1, 0));
}

TEST_P(ZavExpedition, MetersTheMicrophoneWithoutAClient) {
    // Returns the level after the push, so calls build on each other and their order matters.
    const auto level_after = [&](f32 sample, size_t count, f64 rate) {
        node.call("voice_push_capture", Value::stereo(std::vector<f32>(count, sample)), rate);
        return show("voice_mic_level");
    };
    node.call("voice_set_mic_gain", 20);
    EXPECT_THAT(level_after(0.0125F, 960, 48'000), testing::StartsWith("0.6666"));  // 8 times: -20 dB
    // Too large for a 32-bit float, so the gain must survive an overflow as well as the limit of
    // 8.
    node.call("voice_set_mic_gain", 1e39);
    EXPECT_EQ(level_after(1, 960, 48'000), "1.0");
    // The level falls to 0.8 of itself with each silent block: 1, 0.8, 0.64.
    EXPECT_EQ(level_after(0, 161, 1), "0.64");  // two blocks at 8000 Hz
    // A capture with a NaN rate is dropped, as is one in mode 2 below, so the level does not move.
    EXPECT_EQ(level_after(1, 960, std::nan("")), "0.64");
    node.call("voice_set_mode", 2);
    EXPECT_EQ(level_after(1, 960, 48'000), "0.64");
    // The two channels are averaged: 0.025 and 0 give 0.0125, and 8 times that is 0.1, or -20 dB
    // on a scale of 60 dB, hence 2/3.
    EXPECT_NEAR(node.call("voice_frame_level", Value(Kind::PackedVector2Array, {0.025F, 0}), 8).number, 2.0 / 3, 1e-5);
    // Nobody speaks under this id, so silence comes back, limited to 48000 frames of two floats
    // each.
    EXPECT_EQ(node.call("voice_pull", 1, 100'000).floats, std::vector<f32>(2 * 48'000));
    EXPECT_EQ(show("voice_pull", 1, -5), "PackedVector2Array()");
}

TEST_P(ZavExpedition, VoiceSettingsReachANewClientAndSpeakersGetNames) {
    // 1920 samples at 96 kHz last 20 ms, the length of one voice packet, so `frames` is also the
    // number of packets expected when transmitting.
    const auto transmits = [&](size_t frames) {
        node.call("voice_push_capture", Value::stereo(hum(200, 0, frames * 1920, 96'000)), 96'000);
        return node.call("voice_is_transmitting").integer;
    };
    // These calls come before join() on purpose: the client does not exist yet, and the settings
    // must be handed to it when it starts.
    node.call("voice_set_mode", 1);
    node.call("voice_set_vad_threshold", 1);
    node.call("voice_set_transmit", true);
    join();
    // In mode 1 the threshold decides and the held key does not; a threshold of 1 is above this
    // hum, although the meter shows more than 0.5.
    EXPECT_FALSE(transmits(2));
    EXPECT_GT(node.call("voice_mic_level").number, 0.5);
    // Mode 7 behaves like push to talk, so the held key now opens the microphone.
    node.call("voice_set_mode", 7);
    EXPECT_TRUE(transmits(5));
    const std::vector<VoicePacket> packets = leave_and_collect<VoicePacket>();
    EXPECT_EQ(show("voice_is_transmitting"), "false");
    // One packet for each of the five frames, which also shows that the first two frames sent
    // nothing.
    ASSERT_EQ(packets.size(), 5U);

    join();
    EXPECT_TRUE(transmits(1));  // the key is still held
    node.call("voice_set_transmit", false);
    EXPECT_FALSE(transmits(1));
    // The packets recorded in the first session come back as the voice of entity 9, so the decoder
    // gets real data.
    for (const VoicePacket& packet : packets) peer->send_datagram(RelayedVoice{9, packet.seq, packet.data});
    // No description of entity 9 has arrived, so the names are empty and the client asks for one.
    EXPECT_EQ(next_event(), "{type: 'voice_speaker', net_id: 9, account: '', name: ''}");
    EXPECT_EQ(peer->read<ClientMessage>(), ClientMessage(expedition_client::EntityInfoRequest{9}));
    event_for(expedition_server::EntityInfo{9, entity_info::Player{uuid(0x10), "Ada"}});

    wait_until([&] {  // a speaker counts as speaking only briefly after a packet
        deliver(RelayedVoice{9, packets[0].seq, packets[0].data});
        return node.call("voice_is_speaking", 9).integer;
    });
    const std::vector<f32> heard = node.call("voice_pull", 9, 4 * 960).floats;
    // Samples are interleaved, so the last two floats are left and right of one frame: the same
    // sound on both sides, and not silence.
    EXPECT_TRUE(heard.back() != 0 && heard.back() == heard[heard.size() - 2]);
    EXPECT_GT(node.call("voice_level", 9).number, 0.5);
    // Speaking may have lapsed again by now, so the pattern accepts either value.
    const std::string speaker =
        with_uuids("net_id: 9, account: @1, name: 'Ada', speaking: (true|false), level: 0.[5-9]");
    EXPECT_THAT(show("voice_speakers"), testing::ContainsRegex(speaker));
}

}  // namespace
}  // namespace zav::test
