#pragma once

#include <atomic>
#include <deque>

#include "sim-core/movement.hpp"
#include "support/pack_shelf.hpp"
#include "support/quic_server.hpp"

namespace zav::test {

/// Stands in for an expedition server: it checks the content hash, serves terrain, moves players with the shared
/// step, sends delta snapshots and relays voice. A player's ticket is its name. The caller sets the pace.
class GameServer {
public:
    struct Player {
        Peer peer;
        u32 net_id;
        std::string name;  // empty until the `Hello`
        sim::BodyState body;
        u32 input_ack = 0;
        u64 snapshot_ack = 0;
    };

    GameServer(const content::ContentDb& content, i32 radius);

    const QuicServer& quic() const { return quic_; }
    const std::deque<Player>& players() const { return players_; }

    /// Takes in whatever the clients have sent.
    void receive();

    /// Starts the next tick and sends its snapshots.
    void tick();

    void broadcast(const protocol::ExpeditionServerMessage& message);

private:
    void take_message(Player& player, const protocol::ExpeditionClientMessage& message);
    void take_datagram(Player& player, const protocol::ClientDatagram& datagram);

    const content::ContentDb& content_;
    PackShelf shelf_;
    HttpServer http_;
    sim::Region region_;
    std::atomic<u64> tick_ = 0;
    QuicServer quic_;
    std::deque<Player> players_;
    std::map<u64, std::vector<protocol::EntityState>> history_;
};

}  // namespace zav::test
