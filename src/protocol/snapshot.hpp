#pragma once

#include <optional>
#include <vector>

#include "base/record.hpp"

namespace zav::protocol {

enum class EntityKind : u8 {
    Player,
    Moth,
    Vein,
    Relic,
    Personal,
    BeaconSite,
    Beacon,
    Landmark,
    Flare,
    Decoy,
    FuelPickup,
    Cache
};

constexpr auto enum_texts(EntityKind) {
    return texts("player", "moth", "vein", "relic", "personal", "beacon_site", "beacon", "landmark", "flare", "decoy",
                 "fuel_pickup", "cache");
}

// The only state bits that the client reads.
constexpr u8 STATE_NO_PREDICT = 0x10;  // the server moves this player
constexpr u8 STATE_SPRINTING = 0x20;

struct EntityState {
    u32 id{};
    EntityKind kind{};
    i32 x{};  // in hundredths of a metre, as are y and z
    i32 y{};
    i32 z{};
    u16 yaw{};  // in 1/65536 of a turn
    u8 state{};
    i32 value{};  // in hundredths, with a meaning that depends on the kind
    ZAV_RECORD(EntityState, id, kind, x, y, z, yaw, state, value);
};

enum class PlayerStatus : u8 { Active, Downed, Extracted };

constexpr auto enum_texts(PlayerStatus) {
    return texts("active", "downed", "extracted");
}

enum class InteractKind : u8 {
    Harvest,
    PickRelic,
    PickPersonal,
    PickCache,
    PickFuel,
    LightBeacon,
    FeedBeacon,
    Revive,
    Carry
};

constexpr auto enum_texts(InteractKind) {
    return texts("harvest", "pick_relic", "pick_personal", "pick_cache", "pick_fuel", "light_beacon", "feed_beacon",
                 "revive", "carry");
}

struct Interaction {
    u32 target{};
    InteractKind kind{};
    f32 progress{};
    ZAV_RECORD(Interaction, target, kind, progress);
};

/// What only the receiving player is told about itself.
struct SelfState {
    PlayerStatus state{};
    f32 exposure{};
    f32 protection{};
    f32 fog{};
    f32 fuel{};
    f32 crew_fuel{};
    f32 carry_kg{};
    u32 items{};
    u8 lantern_tier{};
    bool lantern_lit{};
    f32 dim{};
    f32 burst_cd{};
    std::optional<Interaction> interact;
    f32 extract_progress{};
    std::optional<u32> carrying;  // the id of the carried entity
    u32 input_ack{};              // the `seq` of the last input that the server applied
    ZAV_RECORD(SelfState, state, exposure, protection, fog, fuel, crew_fuel, carry_kg, items, lantern_tier, lantern_lit,
               dim, burst_cd, interact, extract_progress, carrying, input_ack);
};

struct Snapshot {
    u64 tick{};                         // from 1
    u64 baseline{};                     // the tick that this is a delta against, or 0 for none
    std::optional<SelfState> me;        // always whole
    std::vector<EntityState> entities;  // new or changed
    std::vector<u32> removed;
    ZAV_RECORD(Snapshot, tick, baseline, me, entities, removed);
};

}  // namespace zav::protocol
