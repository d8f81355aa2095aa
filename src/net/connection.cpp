#include "net/connection.hpp"

#include <asio/ip/v6_only.hpp>
#include <fcntl.h>

namespace zav::net {
namespace {

using asio::ip::udp;

constexpr std::chrono::seconds LINGER_LIMIT{2};
constexpr int RECEIVE_BUFFER = 1 << 20;

std::error_code bind_any_port(udp::socket& socket, udp family) {
    std::error_code error;
    socket.close(error);
    socket.open(family, error);
    if (!error && family == udp::v6()) socket.set_option(asio::ip::v6_only(false), error);
    if (!error) socket.bind({family, 0}, error);
    if (!error) socket.non_blocking(true, error);
    return error;
}

/// A socket for both address families, or for IPv4 where the machine has no IPv6. It stays unconnected: a stray
/// "port unreachable" must not end a session.
NetResult<void> client_endpoint(udp::socket& socket) {
    std::error_code error = bind_any_port(socket, udp::v6());
    if (error) error = bind_any_port(socket, udp::v4());
    if (error) return net_failure(NetError::Kind::Io, error.message());

    // All best effort. QUIC forbids fragments, and its packets are small enough for any path.
    const int never_fragment = IP_PMTUDISC_PROBE;
    setsockopt(socket.native_handle(), IPPROTO_IP, IP_MTU_DISCOVER, &never_fragment, sizeof never_fragment);
    setsockopt(socket.native_handle(), IPPROTO_IPV6, IPV6_MTU_DISCOVER, &never_fragment, sizeof never_fragment);
    fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
    socket.set_option(udp::socket::receive_buffer_size(RECEIVE_BUFFER), error);
    return {};
}

/// `server` in the form that a socket of this family sends to and receives from.
NetResult<Address> reachable_form(const Address& server, udp family) {
    if (server.port() == 0 || server.address().is_unspecified()) {
        return net_failure(NetError::Kind::Connect, "the server's address or port is zero");
    }
    if (server.protocol() == family) return server;
    if (family == udp::v4()) return net_failure(NetError::Kind::Connect, "this machine has no IPv6");
    return Address(make_address_v6(asio::ip::v4_mapped, server.address().to_v4()), server.port());
}

}  // namespace

Connection::Connection(asio::io_context& io)
    : strand_(asio::make_strand(io)),
      socket_(strand_),
      expiry_timer_(strand_, Instant::max()),
      linger_timer_(strand_) {}

void Connection::dial(const Destination& server) {
    post([this, server] {
        if (const NetResult<void> started = start(server); !started) abort(started.error());
    });
}

NetResult<void> Connection::start(Destination server) {
    if (auto bound = client_endpoint(socket_); !bound) return bound;
    const Address local = socket_.local_endpoint();
    const NetResult<Address> address = reachable_form(server.address, local.protocol());
    if (!address) return failure(address.error());
    server_ = server.address = *address;

    auto quic = Quic::start(local, server, Clock::now());
    if (!quic) return failure(quic.error());
    quic_ = std::move(*quic);
    receive();
    return {};
}

void Connection::close_gracefully(std::string_view reason) {
    close_reason_ = reason;
    quic_->finish();
    linger_timer_.expires_after(LINGER_LIMIT);
    when_expired(linger_timer_, [this] { quic_->close(*close_reason_); });
}

// One packet a turn, so that a flood of them cannot keep commands and timers waiting.
void Connection::receive() {
    socket_.async_receive_from(asio::buffer(received_), sender_,
                               [this, self = shared_from_this()](std::error_code error, size_t size) {
                                   const auto take_packet = [&] {
                                       if (error) throw std::system_error(error);
                                       quic_->receive(ByteView(received_).first(size), sender_, Clock::now());
                                       receive();
                                   };
                                   turn(take_packet);
                               });
}

void Connection::settle() {
    if (shut_down_) return;
    std::vector<QuicEvent> events = quic_->take_events();
    do {
        for (const QuicEvent& event : events) handle(event);
        send_packets();
        events = quic_->take_events();  // sending can fail
    } while (!events.empty());

    if (close_reason_ && quic_->is_finished()) {
        quic_->close(*close_reason_);
        send_packets();
    }
    if (quic_->is_closed()) {
        shut_down();
    } else {
        watch_expiry();
    }
}

void Connection::send_packets() {
    const Instant now = Clock::now();
    for (ByteView packet; !(packet = quic_->next_packet(now)).empty();) {
        std::error_code as_good_as_lost;
        socket_.send_to(asio::buffer(packet.data(), packet.size()), server_, 0, as_good_as_lost);
    }
}

void Connection::watch_expiry() {
    const Instant expiry = quic_->expiry();
    if (expiry == expiry_timer_.expiry()) return;
    expiry_timer_.expires_at(expiry);
    when_expired(expiry_timer_, [this] {
        expiry_timer_.expires_at(Instant::max());  // so that this turn ends by setting it anew
        quic_->handle_expiry(Clock::now());
    });
}

void Connection::abort(NetError error) {
    shut_down();
    handle(quic_event::Lost{std::move(error)});
}

void Connection::shut_down() {
    shut_down_ = true;
    std::error_code ignored;
    socket_.close(ignored);
    expiry_timer_.cancel();
    linger_timer_.cancel();
}

}  // namespace zav::net
