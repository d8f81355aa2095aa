/*
 * Defines the messages of an expedition session. Two variants list what each side may send, and
 * `Expedition` bundles them with the welcome type and the protocol name under the same member
 * names that `Hub` uses, so code can take either as a template argument. The welcome carries the
 * whole world description and the crew; later messages report changes, events, chat and the end.
 */
#pragma once

#include "protocol/common.hpp"
#include "protocol/entity_info.hpp"
#include "protocol/game_event.hpp"

namespace zav::protocol {

namespace expedition_client {

struct Chat {
    std::string text;
    ZAV_RECORD(Chat, text);
};

// The answer, `expedition_server::EntityInfo`, repeats the id, so replies can be matched to
// requests in whatever order they come.
struct EntityInfoRequest {
    u32 id{};
    ZAV_RECORD(EntityInfoRequest, id);
};

}  // namespace expedition_client

using ExpeditionClientMessage =
    std::variant<Hello, expedition_client::Chat, expedition_client::EntityInfoRequest, Leave>;

/// The servers tell six kinds apart, the client only ground from walls. The texts are shown nowhere.
enum class ChunkKind : u8 { WallA, GroundA, GroundB, GroundC, GroundD, WallB };

// The texts stand in the order of the enumerators, so a new kind needs its text at the same place.
constexpr auto enum_texts(ChunkKind) {
    return texts("wall_a", "ground_a", "ground_b", "ground_c", "ground_d", "wall_b");
}

using PackKey = std::array<u8, 32>;

struct ChunkEntry {
    i32 cx{};
    i32 cz{};
    u32 aux{};
    ChunkKind kind{};
    // Because the name is a hash, the bytes of a pack can be checked against it.
    std::string name;  // of the pack: its BLAKE3 hash in hexadecimal
    std::optional<PackKey> key;
    ZAV_RECORD(ChunkEntry, cx, cz, aux, kind, name, key);

    // Tests for the two walls, so a kind added to the enum counts as ground until it is listed
    // here.
    bool is_ground() const { return kind != ChunkKind::WallA && kind != ChunkKind::WallB; }
};

struct WorldInfo {
    i32 origin_x{};
    i32 origin_z{};
    // A radius of 2 spans 5 chunks along each axis: two on either side and the origin chunk.
    i32 radius{};  // chunks on each side of the origin chunk
    u64 aux{};
    std::string base_url;
    std::vector<ChunkEntry> chunks;
    ZAV_RECORD(WorldInfo, origin_x, origin_z, radius, aux, base_url, chunks);
};

struct CrewMember {
    Uuid account{};
    std::string name;
    u8 slot{};
    ZAV_RECORD(CrewMember, account, name, slot);
};

struct ExpeditionWelcome {
    Uuid expedition_id{};
    Uuid crew_id{};
    std::string crew_name;
    u32 net_id{};  // the id of the player's own entity
    Uuid account{};
    u64 tick{};
    u32 tick_hz{};
    WorldInfo world;
    bool tide{};
    Uuid start_beacon{};
    std::vector<CrewMember> crew;
    bool resumed{};
    ZAV_RECORD(ExpeditionWelcome, expedition_id, crew_id, crew_name, net_id, account, tick, tick_hz, world, tide,
               start_beacon, crew, resumed);
};

struct BeaconState {
    Uuid id{};
    f32 fuel{};
    f32 radius{};
    ZAV_RECORD(BeaconState, id, fuel, radius);
};

enum class Outcome : u8 { Returned, Lost };

constexpr auto enum_texts(Outcome) {
    return texts("returned", "lost");
}

namespace item_aux {

struct Plain {
    i32 aux_a{};
    i32 aux_b{};
    i32 aux_c{};
    u16 aux_d{};
    ZAV_RECORD(Plain, aux_a, aux_b, aux_c, aux_d);
};

// Has the four fields of `Plain`, with the same types and in the same order, behind a 64-bit one.
struct Stamped {
    u64 aux_a{};
    i32 aux_b{};
    i32 aux_c{};
    i32 aux_d{};
    u16 aux_e{};
    ZAV_RECORD(Stamped, aux_a, aux_b, aux_c, aux_d, aux_e);
};

}  // namespace item_aux

using ItemAux = std::variant<item_aux::Plain, item_aux::Stamped>;

struct EndedItem {
    std::string item;
    u32 count{};
    Uuid aux_a{};
    Uuid aux_b{};
    u64 aux_c{};
    ItemAux aux_d;
    ZAV_RECORD(EndedItem, item, count, aux_a, aux_b, aux_c, aux_d);
};

namespace expedition_server {

struct EntityInfo {
    u32 id{};
    // Needs the qualifier, since inside this namespace the plain name means the struct being
    // defined.
    protocol::EntityInfo info;
    ZAV_RECORD(EntityInfo, id, info);
};

struct Event {
    // Wrapped in a struct, the events take one alternative of the server's messages instead of
    // eleven.
    GameEvent event;
    ZAV_RECORD(Event, event);
};

// Unlike the client's `Chat`, this one names the sender, by account and by name.
struct Chat {
    Uuid from{};
    std::string name;
    std::string text;
    ZAV_RECORD(Chat, from, name, text);
};

struct WorldDelta {
    u64 aux{};
    std::vector<BeaconState> beacons;
    bool tide{};
    ZAV_RECORD(WorldDelta, aux, beacons, tide);
};

struct Ended {
    Outcome outcome{};
    f32 duration_s{};
    f32 fuel_home{};
    f32 fuel_delivered{};
    std::vector<EndedItem> items;
    std::vector<Uuid> discoveries;
    u32 charted_chunks{};
    bool aux{};
    ZAV_RECORD(Ended, outcome, duration_s, fuel_home, fuel_delivered, items, discoveries, charted_chunks, aux);
};

/// A voice room for the scripts. The client's own voice travels in datagrams.
struct Voice {
    std::string url;
    std::string token;
    std::string room;
    ZAV_RECORD(Voice, url, token, room);
};

}  // namespace expedition_server

using ExpeditionServerMessage =
    std::variant<ExpeditionWelcome, Rejected, expedition_server::EntityInfo, expedition_server::Event,
                 expedition_server::Chat, expedition_server::WorldDelta, expedition_server::Ended,
                 expedition_server::Voice, Closed>;

/// What sets an expedition session apart from a hub's.
struct Expedition {
    using ClientMessage = ExpeditionClientMessage;
    using ServerMessage = ExpeditionServerMessage;
    using Welcome = ExpeditionWelcome;
    // Differs from the hub's name, so the two kinds of session are already told apart when the
    // connection negotiates its protocol.
    static constexpr std::string_view ALPN = "zavrelin-session/1";
};

}  // namespace zav::protocol
