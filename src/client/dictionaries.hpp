#pragma once

#include "client-core/expedition_client.hpp"
#include "engine/values.hpp"
#include "protocol/hub.hpp"

// Events and states as the scripts see them. The order of the keys is part of that; docs/api.md lists them.

namespace zav::client {

inline engine::Vector3 to_vector(sim::Position position) {
    return {position.x, position.y, position.z};
}

engine::Constant to_text(Enumeration auto value) {
    return engine::Constant::from_static(enum_text(value));
}

engine::Dictionary hub_message_to_dict(const protocol::HubServerMessage& message);
engine::Dictionary expedition_message_to_dict(const protocol::ExpeditionServerMessage& message);
engine::Dictionary chunk_event_to_dict(const core::ChunkReady& event);
engine::Dictionary chunk_event_to_dict(const core::ChunkFailed& event);
engine::Dictionary entity_info_to_dict(const protocol::EntityInfo& info);
engine::Dictionary local_player_to_dict(const protocol::SelfState& state);

}  // namespace zav::client
