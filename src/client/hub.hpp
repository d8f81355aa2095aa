/*
 * Declares the node through which scripts take part in a hub: connection state, leaving and the
 * local position come from `SessionNode`, while chat, emotes and avatars are added here.
 */
#pragma once

#include "client-core/hub_client.hpp"
#include "client/session_node.hpp"
#include "engine/methods.hpp"

namespace zav::client {

/// The scripts' connection to the lobby. docs/api.md describes the methods.
class ZavHub : public SessionNode<core::HubClient> {
public:
    static constexpr const char* CLASS_NAME = "ZavHub";
    static void register_methods(engine::Methods<ZavHub> methods);

    bool start(const std::string& address, const std::string& cert_sha256, const std::string& ticket);
    // Only stores the input; `process` sends it when a tick is due.
    void set_input(f32 move_x, f32 move_z, f32 yaw, bool sprint);
    void process(f64 delta);
    engine::Array poll();
    engine::Array avatars() const;
    void chat(const std::string& channel, const std::string& text) const;
    void emote(const std::string& emote) const;
};

}  // namespace zav::client
