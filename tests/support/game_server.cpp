/*
 * Turns what clients send into player state, and that state into delta snapshots. `receive`
 * accepts new connections, then drains each player's frames before its datagrams. `tick` records
 * where every player stands and sends each named player only what differs from a tick it has
 * acknowledged. Both work on `players_` without a lock, so they belong on one thread, while
 * `history_` keeps the entities of past ticks as baselines.
 */
#include "support/game_server.hpp"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace zav::test {

using namespace protocol;

namespace {

constexpr sim::ChunkCoord ORIGIN{3, -2};

// Rounds to the nearest, so 1.237 becomes 124 and -0.5 becomes -50.
i32 hundredths(f32 metres) {
    return static_cast<i32>(std::lround(metres * 100));
}

}  // namespace

GameServer::GameServer(const content::ContentDb& content, i32 radius)
    : content_(content),
      shelf_(ORIGIN, radius),
      http_(shelf_.handler()),
      region_(hilly_region(ORIGIN, radius)),
      quic_(
          {.alpn = Expedition::ALPN, .answer = [this](const ClientDatagram& datagram) -> std::optional<ServerDatagram> {
               // `tick_` is declared before `quic_`, so it exists before this callback can run and
               // outlives it.
               if (const auto* ping = std::get_if<Ping>(&datagram)) return Pong{ping->client_ms, tick_};
               return std::nullopt;
           }}) {}

void GameServer::receive() {
    while (const std::optional<Peer> peer = quic_.try_accept()) {
        // Ids count from 1 and players are never removed, so `net_id - 1` stays the index in
        // `players_`.
        const auto net_id = static_cast<u32>(players_.size() + 1);
        const sim::GroundPoint start{20 + 4 * static_cast<f32>(net_id), 20};
        players_.push_back({*peer, net_id, "", {{start.x, region_.height_at(start).value(), start.z}}});
    }
    for (Player& player : players_) {
        while (const auto frame = player.peer.take_frame()) {
            take_message(player, decode<ExpeditionClientMessage>(*frame).value());
        }
        for (const ClientDatagram& datagram : player.peer.take_datagrams()) take_datagram(player, datagram);
    }
}

void GameServer::take_message(Player& player, const ExpeditionClientMessage& message) {
    const auto reply = [&](const ExpeditionServerMessage& answer) {
        player.peer.send<ExpeditionServerMessage>(answer);
    };
    if (const auto* hello = std::get_if<Hello>(&message)) {
        // On a mismatch the name stays empty, and `tick` sends this player no snapshots.
        if (hello->content_hash != content_hash(content_)) {
            return reply(Rejected{reject_reason::UpdateRequired{}});
        }
        player.name = hello->ticket;
        reply(ExpeditionWelcome{.net_id = player.net_id,
                                .tick = tick_,
                                .tick_hz = content_.balance.expedition.tick_hz,
                                .world = shelf_.world(http_)});
    } else if (const auto* request = std::get_if<expedition_client::EntityInfoRequest>(&message)) {
        // An id that was never given out, 0 included, makes `at` throw.
        reply(
            expedition_server::EntityInfo{request->id, entity_info::Player{.name = players_.at(request->id - 1).name}});
    }
}

void GameServer::take_datagram(Player& player, const ClientDatagram& datagram) {
    if (const auto* voice = std::get_if<VoicePacket>(&datagram)) {
        for (Player& listener : players_) {
            if (&listener != &player) listener.peer.send_datagram(RelayedVoice{player.net_id, voice->seq, voice->data});
        }
        return;
    }
    const Input& input = std::get<Input>(datagram);
    // Datagrams may arrive out of order, so an older acknowledgement must not move the baseline
    // back.
    player.snapshot_ack = std::max(player.snapshot_ack, input.ack_tick);
    const f32 dt = 1 / static_cast<f32>(content_.balance.expedition.tick_hz);
    // The walk from back to front expects the newest record first. With `input_ack` 7 and records
    // 9, 8, 7, it skips 7, then applies 8 and 9, so a repeated input moves the player once.
    for (const InputRecord& record : input.inputs | std::views::reverse) {
        if (record.seq <= player.input_ack) continue;
        player.body = sim::step(player.body, record, {region_, content_.balance.movement}, dt);
        player.input_ack = record.seq;
    }
}

void GameServer::tick() {
    // The first tick is 1, which leaves `history_[0]` empty: a snapshot against baseline 0 is a
    // full one.
    std::vector<EntityState>& entities = history_[++tick_];
    for (const Player& player : players_) {
        const auto [x, y, z] = player.body.position;
        entities.push_back({player.net_id, EntityKind::Player, hundredths(x), hundredths(y), hundredths(z)});
    }
    for (Player& player : players_) {
        if (player.name.empty()) continue;
        // At tick 100 an acknowledged tick 41 still serves, but 40 is 60 ticks old and gives 0.
        // One ahead of `tick_` wraps to a huge difference and gives 0 too.
        const u64 baseline = tick_ - player.snapshot_ack < 60 ? player.snapshot_ack : 0;
        Snapshot snapshot{tick_, baseline, SelfState{.fuel = 30, .input_ack = player.input_ack}, entities};
        std::erase_if(snapshot.entities,
                      [&](const EntityState& entity) { return std::ranges::count(history_[baseline], entity) > 0; });
        for (const SnapshotFragment& fragment : fragments_of(snapshot)) player.peer.send_datagram(fragment);
    }
}

void GameServer::broadcast(const ExpeditionServerMessage& message) {
    for (Player& player : players_) player.peer.send<ExpeditionServerMessage>(message);
}

}  // namespace zav::test
