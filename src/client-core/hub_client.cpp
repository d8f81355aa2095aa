/*
 * Keeps the lobby's state in step with the server and walks the player's own body ahead of it.
 * Polling drains the session: messages are noted and handed to the caller, snapshots are taken in
 * and then checked against the prediction, and time estimates go to the clock. Sent inputs move
 * the predicted body, and a snapshot that finds it too far off snaps it back. Relayed voice is
 * ignored.
 */
#include "client-core/hub_client.hpp"

#include <cmath>

#include "base/match.hpp"

namespace zav::core {
namespace {

using protocol::HubClientMessage;
using protocol::HubServerMessage;

constexpr u32 TICK_HZ_BEFORE_WELCOME = 15;
constexpr u32 MAX_TICK_HZ = 1000;  // far more would freeze the game in its tick loop
constexpr f64 INTERP_DELAY_TICKS = 2;
constexpr f32 HUB_SNAP_DISTANCE = 2.5F;

f32 ground_distance(sim::Position a, sim::Position b) {
    const sim::Position offset = a - b;
    return std::sqrt(offset.x * offset.x + offset.z * offset.z);
}

}  // namespace

Result<HubClient> HubClient::connect(const Invitation& invitation, SharedContent content) {
    auto pending = dial(invitation, *content, TICK_HZ_BEFORE_WELCOME);
    if (!pending) return failure(pending.error());
    return HubClient(std::move(*pending), std::move(content), TICK_HZ_BEFORE_WELCOME);
}

std::vector<HubServerMessage> HubClient::poll(Instant now) {
    std::vector<HubServerMessage> messages;
    for (net::SessionEvent<protocol::Hub>& event : drain_session()) {
        match(
            event,
            [&](HubServerMessage& message) {
                // Reads the message before the move below, which may leave it without its
                // contents.
                note_message(message, now);
                messages.push_back(std::move(message));
            },
            [&](protocol::AppliedSnapshot& snapshot) {
                take_snapshot(snapshot, now);
                follow_server();
            },
            [&](net::TimeSync& sync) { clock_.on_estimate(sync.server_tick, now); }, [](protocol::RelayedVoice&) {},
            [&](protocol::Closed& closed) { messages.emplace_back(std::move(closed)); });
    }
    return messages;
}

void HubClient::note_message(const HubServerMessage& message, Instant now) {
    if (const auto* welcome = std::get_if<Welcome>(&message)) take_welcome(*welcome, now);
    if (const auto* avatar = std::get_if<protocol::hub_server::Avatar>(&message)) {
        avatar_infos_[avatar->id] = avatar->info;
    }
}

void HubClient::follow_server() {
    if (!own_state_) return;
    const sim::Position on_server = position_of(*own_state_);
    const std::optional<sim::Position> shown = local_position();
    // With no position shown yet, this snap is what starts the prediction. Height does not count:
    // 2 m off in x and 1.5 m in z make exactly 2.5 m, which is still tolerated.
    if (!shown || ground_distance(*shown, on_server) > HUB_SNAP_DISTANCE) prediction_.snap(on_server);
}

u32 HubClient::tick_hz() const {
    // The lower bound keeps the step length in send_input finite: a welcome that says 0 gives 1,
    // and one that says 5000 gives 1000.
    return welcome() ? std::clamp(welcome()->tick_hz, 1U, MAX_TICK_HZ) : TICK_HZ_BEFORE_WELCOME;
}

void HubClient::send_input(protocol::InputRecord input) {
    // An input that was not sent must not move the body either.
    if (!send_numbered(input)) return;
    prediction_.advance(input, {region_, content().balance.movement}, 1 / static_cast<f32>(tick_hz()));
}

void HubClient::send_chat(std::string channel, std::string text) const {
    send(HubClientMessage(protocol::hub_client::Chat{std::move(channel), std::move(text)}));
}

void HubClient::send_emote(std::string emote) const {
    send(HubClientMessage(protocol::hub_client::Emote{std::move(emote)}));
}

std::vector<InterpolatedEntity> HubClient::avatars(Instant now) const {
    return interpolate(now, INTERP_DELAY_TICKS, local_position());
}

}  // namespace zav::core
