/*
 * Defines what a client can learn about a single entity beyond its snapshot state: one plain
 * record for each kind, joined in the `EntityInfo` variant. The alternative held is what tells the
 * kinds apart, as no record has a kind field. The records do not hold the entity's id either;
 * `expedition_server::EntityInfo` pairs one with it.
 */
#pragma once

#include "protocol/common.hpp"

namespace zav::protocol {

namespace entity_info {

struct Player {
    Uuid account{};
    std::string name;
    u8 slot{};
    std::vector<std::string> cosmetics;
    ZAV_RECORD(Player, account, name, slot, cosmetics);
};

struct Vein {
    f32 initial{};
    ZAV_RECORD(Vein, initial);
};

struct Relic {
    std::string item;
    u32 count{};
    ZAV_RECORD(Relic, item, count);
};

struct Personal {
    std::string item;
    std::string anchor;
    ZAV_RECORD(Personal, item, anchor);
};

struct BeaconSite {
    Uuid discovery{};
    ZAV_RECORD(BeaconSite, discovery);
};

struct Beacon {
    Uuid beacon_id{};
    // Absent is a different answer from an empty name.
    std::optional<std::string> name;
    bool is_start{};
    ZAV_RECORD(Beacon, beacon_id, name, is_start);
};

struct Landmark {
    Uuid discovery{};
    std::string anchor;
    bool wonder{};
    bool already_claimed{};
    ZAV_RECORD(Landmark, discovery, anchor, wonder, already_claimed);
};

struct Cache {
    Uuid cache_id{};
    Uuid crew{};
    ZAV_RECORD(Cache, cache_id, crew);
};

// Has no fields: being the alternative held is all that it tells.
struct Light {
    ZAV_RECORD(Light);
};

struct Moth {
    ZAV_RECORD(Moth);
};

struct FuelPickup {
    f32 fuel{};
    ZAV_RECORD(FuelPickup, fuel);
};

}  // namespace entity_info

/// What snapshots do not say about an entity. The server sends it on request.
using EntityInfo = std::variant<entity_info::Player, entity_info::Vein, entity_info::Relic, entity_info::Personal,
                                entity_info::BeaconSite, entity_info::Beacon, entity_info::Landmark, entity_info::Cache,
                                entity_info::Light, entity_info::Moth, entity_info::FuelPickup>;

}  // namespace zav::protocol
