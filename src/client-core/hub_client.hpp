#pragma once

#include <unordered_map>

#include "base/find.hpp"
#include "client-core/client.hpp"
#include "protocol/hub.hpp"

namespace zav::core {

/// The connection to the lobby. Nothing is at stake there, so its prediction never replays: it walks on its own, and
/// jumps when the server is too far away.
class HubClient : public Client<protocol::Hub> {
public:
    static Result<HubClient> connect(const Invitation& invitation, SharedContent content);

    /// The server's messages since the last call. The end of the session, or of the attempt, comes as a `Closed`.
    std::vector<protocol::HubServerMessage> poll(Instant now);

    /// Input ticks a second.
    u32 tick_hz() const;

    void send_input(protocol::InputRecord input);
    void send_chat(std::string channel, std::string text) const;
    void send_emote(std::string emote) const;

    std::optional<sim::Position> local_position() const { return prediction_.shown_position(); }
    std::vector<InterpolatedEntity> avatars(Instant now) const;
    const protocol::AvatarInfo* avatar_info(u32 id) const { return find(avatar_infos_, id); }

private:
    using Client::Client;

    void note_message(const protocol::HubServerMessage& message, Instant now);
    void follow_server();

    sim::Region region_ = sim::Region::flat();
    std::unordered_map<u32, protocol::AvatarInfo> avatar_infos_;
};

}  // namespace zav::core
