#pragma once

#include <asio/ip/udp.hpp>

#include <random>

#include "base/types.hpp"
#include "support/io_thread.hpp"

namespace zav::test {

/// What happens to each packet, in either direction.
struct LinkConditions {
    f64 loss = 0;
    f64 duplication = 0;
    std::chrono::microseconds delay{};
    std::chrono::microseconds jitter{};  // added at random, which reorders packets
    size_t max_packet_size = SIZE_MAX;   // larger ones are lost
};

/// A bad network between one client and a server on IPv4 loopback. The client connects to `port()`.
class LossyLink {
public:
    LossyLink(u16 server_port, u32 seed, LinkConditions conditions = {});
    ~LossyLink() { thread_.stop(); }

    u16 port() const { return port_; }
    void set_conditions(LinkConditions conditions);

    /// How many packets it has thrown away.
    size_t lost();

private:
    void receive();
    void forward_later(Bytes packet, asio::ip::udp::endpoint to);

    IoThread thread_;
    asio::ip::udp::socket socket_;
    u16 port_;
    asio::ip::udp::endpoint server_;
    asio::ip::udp::endpoint client_;
    asio::ip::udp::endpoint sender_;
    LinkConditions conditions_;
    std::mt19937 random_;
    size_t lost_ = 0;
    std::array<u8, 2048> packet_{};
};

}  // namespace zav::test
