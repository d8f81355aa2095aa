/*
 * Joins the session, chunk downloads, prediction and voice into the expedition's client. poll
 * drains the session first, which updates clock, snapshots and prediction, then puts finished
 * chunks into the region, and returns what the game needs to know as events. A welcome creates the
 * region and starts the downloads. After that, the states taken from snapshots decide whether
 * inputs are predicted or the server's position is shown.
 */
#include "client-core/expedition_client.hpp"

#include "base/find.hpp"
#include "base/match.hpp"
#include "net/error.hpp"

namespace zav::core {
namespace {

using protocol::ExpeditionClientMessage;
using protocol::ExpeditionServerMessage;
using SessionEvent = net::SessionEvent<protocol::Expedition>;

constexpr f64 INTERP_DELAY_TICKS = 3;

/// A welcome to a world for which no region can be made.
bool is_impossible_welcome(const SessionEvent& event) {
    const auto* welcome = std::get_if<protocol::ExpeditionWelcome>(std::get_if<ExpeditionServerMessage>(&event));
    return welcome && !sim::Region::is_valid_radius(welcome->world.radius);
}

}  // namespace

Result<ExpeditionClient> ExpeditionClient::connect(const Invitation& invitation, SharedContent content,
                                                   std::optional<std::filesystem::path> cache_dir) {
    const u32 tick_rate = content->balance.expedition.tick_hz;
    auto pending = dial(invitation, *content, tick_rate);
    if (!pending) return failure(pending.error());
    Result<ChunkFetcher> fetcher = ChunkFetcher::create(std::move(cache_dir));
    if (!fetcher) return failure(fetcher.error());
    return ExpeditionClient(std::move(*pending), std::move(content), tick_rate, std::move(*fetcher));
}

ExpeditionClient::ExpeditionClient(net::PendingSession<protocol::Expedition> pending, SharedContent content,
                                   u32 tick_rate, ChunkFetcher fetcher)
    : Client(std::move(pending), std::move(content), tick_rate), fetcher_(std::move(fetcher)) {}

std::vector<ExpeditionEvent> ExpeditionClient::poll(Instant now) {
    std::vector<ExpeditionEvent> events;
    // Comes first because a welcome replaces the downloads: outcomes of the former batch that are
    // not drained yet never reach the new region, and their chunks are asked for again if the new
    // world lists them.
    poll_session(now, events);
    poll_downloads(events);
    return events;
}

void ExpeditionClient::poll_session(Instant now, std::vector<ExpeditionEvent>& events) {
    for (SessionEvent& event : drain_session()) {
        // Checked before the message is noted, since enter_world would build a region with that
        // radius. Events after it are dropped along with the session.
        if (is_impossible_welcome(event)) {
            disconnect();
            events.emplace_back(protocol::Closed{net::NetError::undecodable().display()});
            return;
        }
        match(
            event,
            [&](ExpeditionServerMessage& message) {
                note_message(message, now);
                events.emplace_back(std::move(message));
            },
            [&](protocol::AppliedSnapshot& snapshot) {
                take_snapshot(snapshot, now);
                // take_snapshot has just set own_state_, from which follow_server takes the
                // position.
                if (snapshot.me) follow_server(*snapshot.me);
            },
            [&](net::TimeSync& sync) {
                rtt_ms_ = sync.rtt_ms;
                clock_.on_estimate(sync.server_tick, now);
            },
            [&](protocol::RelayedVoice& voice) {
                if (voice_.receive(voice.net_id, voice.seq, std::move(voice.data), now)) {
                    events.emplace_back(VoiceSpeaker{voice.net_id});
                }
            },
            [&](protocol::Closed& closed) { events.emplace_back(std::move(closed)); });
    }
}

void ExpeditionClient::poll_downloads(std::vector<ExpeditionEvent>& events) {
    // Downloads exist only once enter_world has made the region, so region_ is set from here on.
    if (!downloads_) return;
    for (auto& [coord, chunk] : downloads_->drain()) {
        if (chunk) {
            // The region gets the chunk before the move below, which leaves this pointer null.
            // chunks_ keeps it for the region that a later welcome would build.
            region_->set_chunk(*chunk);
            chunks_[coord] = std::move(*chunk);
            events.emplace_back(ChunkReady{coord.cx, coord.cz});
        } else {
            events.emplace_back(ChunkFailed{coord.cx, coord.cz, std::move(chunk.error())});
        }
    }
}

void ExpeditionClient::note_message(const ExpeditionServerMessage& message, Instant now) {
    if (const auto* welcome = std::get_if<Welcome>(&message)) {
        take_welcome(*welcome, now);
        enter_world(welcome->world);
    } else if (const auto* answer = std::get_if<protocol::expedition_server::EntityInfo>(&message)) {
        entity_infos_[answer->id] = answer->info;
    }
}

/// The chunks of an earlier welcome are kept.
void ExpeditionClient::enter_world(const protocol::WorldInfo& world) {
    const sim::ChunkCoord origin{world.origin_x, world.origin_z};
    region_.emplace(origin, world.radius);
    // The region has just been made anew, so the chunks already held have to be put in again.
    for (const auto& [coord, chunk] : chunks_) region_->set_chunk(chunk);
    // Assigning drops the former batch and so abandons it. The new one has been started by then,
    // and waits until the former lets go of the shared client.
    downloads_ = fetcher_.fetch(world.base_url, download_order(missing_chunks(world.chunks, chunks_), origin));
}

void ExpeditionClient::follow_server(const protocol::SelfState& me) {
    self_state_ = me;
    // Without the player's entity in the snapshot there is no position to correct from, though
    // self_state_ is still updated.
    if (!own_state_) return;
    if (is_predictable()) {
        prediction_.reconcile(position_of(*own_state_), me.input_ack, move_context(), dt());
    } else {
        prediction_.snap(position_of(*own_state_));
    }
}

bool ExpeditionClient::is_predictable() const {
    const bool moved_by_server = own_state_ && (own_state_->state & protocol::STATE_NO_PREDICT) != 0;
    return region_ && self_state_ && self_state_->state == protocol::PlayerStatus::Active && !moved_by_server;
}

// Call it only when is_predictable holds, since region_ and self_state_ are read unchecked. It is
// built for each use, because the load can change with a snapshot.
sim::MoveContext ExpeditionClient::move_context() const {
    sim::MoveContext context(*region_, content().balance.movement);
    context.carry_kg = self_state_->carry_kg;
    context.carrying = self_state_->carrying.has_value();
    return context;
}

void ExpeditionClient::send_input(protocol::InputRecord input) {
    // send_numbered has to run first, as it writes the number into the input that prediction gets
    // and that input_ack later refers to. An input that was not sent is not predicted, since the
    // server would never acknowledge it.
    if (send_numbered(input) && is_predictable()) prediction_.advance(input, move_context(), dt());
}

void ExpeditionClient::send_chat(std::string text) const {
    send(ExpeditionClientMessage(protocol::expedition_client::Chat{std::move(text)}));
}

void ExpeditionClient::push_voice_capture(std::span<const f32> samples, u32 rate) {
    // Capture runs even while the client is offline; its packets are then dropped.
    for (protocol::VoicePacket& packet : voice_.capture(samples, rate)) {
        if (is_online()) send(std::move(packet));
    }
}

// Gives the predicted position, else that of the last snapshot, else none. A prediction left from
// earlier is passed over while is_predictable is false, as when the server moves the player.
std::optional<sim::Position> ExpeditionClient::local_position() const {
    const std::optional<sim::Position> predicted = prediction_.shown_position();
    if (predicted && is_predictable()) return predicted;
    if (own_state_) return position_of(*own_state_);
    return std::nullopt;
}

std::vector<InterpolatedEntity> ExpeditionClient::entities(Instant now) const {
    return interpolate(now, INTERP_DELAY_TICKS, local_position());
}

const protocol::EntityInfo* ExpeditionClient::entity_info(u32 id) const {
    return find(entity_infos_, id);
}

// The answer arrives through poll, where note_message stores it for entity_info.
void ExpeditionClient::request_entity_info(u32 id) const {
    send(ExpeditionClientMessage(protocol::expedition_client::EntityInfoRequest{id}));
}

}  // namespace zav::core
