/*
 * Gives scripts a lobby session by passing their calls on to the client that `SessionNode` holds.
 * After a successful `start`, `set_input` records what the player wants, `process` sends it in
 * ticks, and `poll` and `avatars` turn the client's messages and interpolated players into engine
 * values. Input set between two ticks overwrites what was set before it, so only the latest is
 * sent.
 */
#include "client/hub.hpp"

namespace zav::client {

using engine::Array;
using engine::Dictionary;

void ZavHub::register_methods(engine::Methods<ZavHub> methods) {
    methods.add<&ZavHub::start>("start", "address", "cert_sha256", "ticket");
    methods.add<&ZavHub::last_error>("last_error");
    methods.add<&ZavHub::is_online>("is_online");
    methods.add<&ZavHub::set_input>("set_input", "move_x", "move_z", "yaw", "sprint");
    methods.add<&ZavHub::process>("process", "delta");
    methods.add<&ZavHub::poll>("poll");
    methods.add<&ZavHub::local_position>("local_position");
    methods.add<&ZavHub::my_net_id>("my_net_id");
    methods.add<&ZavHub::avatars>("avatars");
    methods.add<&ZavHub::chat>("chat", "channel", "text");
    methods.add<&ZavHub::emote>("emote", "emote");
    methods.add<&ZavHub::leave>("leave");
}

bool ZavHub::start(const std::string& address, const std::string& cert_sha256, const std::string& ticket) {
    return connect({address, cert_sha256, ticket});
}

void ZavHub::set_input(f32 move_x, f32 move_z, f32 yaw, bool sprint) {
    set_motion(pending_input_, move_x, move_z, yaw);
    // Assigns the whole button field, so releasing sprint clears the bit again.
    pending_input_.buttons = sprint ? protocol::BUTTON_SPRINT : 0;
    pending_input_.lantern = 1;
}

void ZavHub::process(f64 delta) {
    // Limits the catching up after a stall: at 16 ticks a second, a frame of 2 seconds sends 8
    // ticks, not 32.
    constexpr f64 MAX_BACKLOG_S = 0.5;
    advance(delta, MAX_BACKLOG_S);
}

Array ZavHub::poll() {
    if (!client_) return {};
    return Array(client_->poll(Clock::now()), hub_message_to_dict);
}

Array ZavHub::avatars() const {
    if (!client_) return {};
    // `value` is a number rather than a flag, so above one half counts as moving. An avatar whose
    // info is not known is still listed, with an empty name.
    return Array(client_->avatars(Clock::now()), [this](const core::InterpolatedEntity& avatar) -> Dictionary {
        const protocol::AvatarInfo* info = client_->avatar_info(avatar.id);
        return Dictionary()
            .set("id", avatar.id)
            .set("pos", to_vector(avatar.position))
            .set("yaw", avatar.yaw)
            .set("moving", avatar.value > 0.5F)
            .set("sprinting", (avatar.state & protocol::STATE_SPRINTING) != 0)
            .set("name", info ? info->name : std::string_view());
    });
}

void ZavHub::chat(const std::string& channel, const std::string& text) const {
    if (client_) client_->send_chat(channel, text);
}

void ZavHub::emote(const std::string& emote) const {
    if (client_) client_->send_emote(emote);
}

}  // namespace zav::client
