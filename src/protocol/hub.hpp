/*
 * Defines the messages of a hub session. Two variants list what each side may send, and `Hub`
 * bundles them with the welcome type and the protocol name, as `Expedition` does for its own.
 * Players appear under two identities: a `net_id` for the entity and an account for the person.
 */
#pragma once

#include "protocol/common.hpp"

namespace zav::protocol {

namespace hub_client {

struct Chat {
    std::string channel;
    std::string text;
    ZAV_RECORD(Chat, channel, text);
};

struct Emote {
    std::string emote;
    ZAV_RECORD(Emote, emote);
};

// Answered by `hub_server::Avatar`, which repeats the id and adds the account behind it.
struct AvatarRequest {
    u32 id{};
    ZAV_RECORD(AvatarRequest, id);
};

}  // namespace hub_client

using HubClientMessage = std::variant<Hello, hub_client::Chat, hub_client::Emote, hub_client::AvatarRequest, Leave>;

struct HubWelcome {
    std::string shard;
    u32 net_id{};  // the id of the player's own entity
    Uuid account{};
    u64 tick{};
    u32 tick_hz{};
    ZAV_RECORD(HubWelcome, shard, net_id, account, tick, tick_hz);
};

struct AvatarInfo {
    Uuid account{};
    std::string name;
    std::vector<std::string> cosmetics;
    std::optional<std::string> aux;
    // Absent, not an id of zeros, when there is none to report.
    std::optional<Uuid> crew;
    ZAV_RECORD(AvatarInfo, account, name, cosmetics, aux, crew);
};

namespace hub_server {

struct Avatar {
    u32 id{};
    AvatarInfo info;
    ZAV_RECORD(Avatar, id, info);
};

struct Chat {
    std::string channel;
    Uuid from{};
    std::string name;
    std::string text;
    ZAV_RECORD(Chat, channel, from, name, text);
};

// Names the avatar by entity id, where `Chat` names its sender by account.
struct Emote {
    u32 id{};
    std::string emote;
    ZAV_RECORD(Emote, id, emote);
};

struct Notice {
    std::string text;
    ZAV_RECORD(Notice, text);
};

}  // namespace hub_server

using HubServerMessage = std::variant<HubWelcome, Rejected, hub_server::Avatar, hub_server::Chat, hub_server::Emote,
                                      hub_server::Notice, Closed>;

/// What sets a hub session apart from an expedition's.
struct Hub {
    using ClientMessage = HubClientMessage;
    using ServerMessage = HubServerMessage;
    using Welcome = HubWelcome;
    static constexpr std::string_view ALPN = "zavrelin-hub/1";
};

}  // namespace zav::protocol
