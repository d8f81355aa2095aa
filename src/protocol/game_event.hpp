/*
 * Defines the things that can happen during an expedition, one small record for each, joined in
 * the `GameEvent` variant. `expedition_server::Event` carries one at a time. A reader chooses by
 * the alternative held, so it meets no fields that do not apply to the event.
 */
#pragma once

#include "protocol/common.hpp"

namespace zav::protocol {

enum class DiscoveryKind : u8 { FirstFire, Anchor, Wonder };

// Keeps the order of the enumerators.
constexpr auto enum_texts(DiscoveryKind) {
    return texts("first_fire", "anchor", "wonder");
}

// `by` is the account of the player who caused an event, `account` that of the player it happened to.
namespace game_event {

struct Discovery {
    Uuid discovery{};
    DiscoveryKind discovery_kind{};
    std::optional<std::string> anchor;
    Uuid by{};
    // Sent beside the account, so the player can be named without a look at the crew list.
    std::string by_name;
    bool already_claimed{};
    ZAV_RECORD(Discovery, discovery, discovery_kind, anchor, by, by_name, already_claimed);
};

struct BeaconLit {
    Uuid beacon{};
    Uuid by{};
    std::string by_name;
    ZAV_RECORD(BeaconLit, beacon, by, by_name);
};

// Has no `by_name`, unlike `BeaconLit`; the name has to be found through the account.
struct FuelDelivered {
    Uuid beacon{};
    Uuid by{};
    f32 amount{};
    ZAV_RECORD(FuelDelivered, beacon, by, amount);
};

struct ItemFound {
    Uuid by{};
    std::string item;
    u32 count{};
    ZAV_RECORD(ItemFound, by, item, count);
};

struct CacheRecovered {
    Uuid cache{};
    Uuid by{};
    ZAV_RECORD(CacheRecovered, cache, by);
};

struct Downed {
    Uuid account{};
    ZAV_RECORD(Downed, account);
};

// The one event with both roles: `account` was revived and `by` did it.
struct Revived {
    Uuid account{};
    Uuid by{};
    ZAV_RECORD(Revived, account, by);
};

struct Extracted {
    Uuid account{};
    f32 fuel{};
    u32 items{};
    ZAV_RECORD(Extracted, account, fuel, items);
};

struct LanternOut {
    Uuid account{};
    ZAV_RECORD(LanternOut, account);
};

// Covers both directions: `connected` tells a return from a loss.
struct Connection {
    Uuid account{};
    bool connected{};
    ZAV_RECORD(Connection, account, connected);
};

struct Notice {
    std::string text;
    ZAV_RECORD(Notice, text);
};

}  // namespace game_event

using GameEvent =
    std::variant<game_event::Discovery, game_event::BeaconLit, game_event::FuelDelivered, game_event::ItemFound,
                 game_event::CacheRecovered, game_event::Downed, game_event::Revived, game_event::Extracted,
                 game_event::LanternOut, game_event::Connection, game_event::Notice>;

}  // namespace zav::protocol
