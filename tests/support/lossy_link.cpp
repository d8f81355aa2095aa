/*
 * Relays UDP packets between a client and a server through one socket, and loses, doubles or
 * delays them by the current conditions. The sender's address tells the direction, and each copy
 * waits on its own timer. State is used on the loop thread, so outside calls go through
 * `thread_.call` instead of a lock.
 */
#include "support/lossy_link.hpp"

#include <asio/steady_timer.hpp>

namespace zav::test {

using asio::ip::address_v4;

LossyLink::LossyLink(u16 server_port, u32 seed, LinkConditions conditions)
    : socket_(thread_.io(), {address_v4::loopback(), 0}),
      port_(socket_.local_endpoint().port()),
      server_(address_v4::loopback(), server_port),
      conditions_(conditions),
      random_(seed) {
    thread_.call([this] { receive(); });
}

void LossyLink::set_conditions(LinkConditions conditions) {
    thread_.call([&] { conditions_ = conditions; });
}

size_t LossyLink::lost() {
    return thread_.call([&] { return lost_; });
}

void LossyLink::receive() {
    socket_.async_receive_from(asio::buffer(packet_), sender_, [this](std::error_code, size_t size) {
        if (sender_ != server_) client_ = sender_;
        const auto happens = [&](f64 chance) { return std::bernoulli_distribution(chance)(random_); };
        const bool dropped = size > conditions_.max_packet_size || happens(conditions_.loss);
        const int copies = dropped ? 0 : 1 + happens(conditions_.duplication);
        lost_ += copies == 0;
        for (int i = 0; i < copies; ++i) {
            // Each copy owns its bytes, since the next receive overwrites `packet_`.
            forward_later({packet_.begin(), packet_.begin() + size}, sender_ == server_ ? client_ : server_);
        }
        receive();
    });
}

void LossyLink::forward_later(Bytes packet, asio::ip::udp::endpoint to) {
    // The `+ 1` includes the upper end and avoids a division by zero when there is no jitter.
    const std::chrono::microseconds jitter(random_() % (conditions_.jitter.count() + 1));
    const auto timer = std::make_shared<asio::steady_timer>(thread_.io(), conditions_.delay + jitter);
    timer->async_wait(
        [this, timer, packet = std::move(packet), to](std::error_code) { socket_.send_to(asio::buffer(packet), to); });
}

}  // namespace zav::test
