#pragma once

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <array>
#include <memory>

#include "net/quic.hpp"

namespace zav::net {

/// Drives a `Quic` with a UDP socket and a timer. Everything happens on one strand, in turns: something arrives, the
/// subclass handles the events that it caused, and the packets that are then due go out.
///
/// Only its pending operations own it, so it goes away by itself once it is closed.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(asio::io_context& io);
    virtual ~Connection() = default;

    /// Starts to connect. The outcome is a `Connected` or a `Lost` event.
    void dial(const Destination& server);

    /// Runs `action` as a turn, unless the connection is closed by then. From any thread.
    void post(auto action) {
        asio::post(strand_, [self = shared_from_this(), action = std::move(action)] { self->turn(action); });
    }

protected:
    virtual void handle(const QuicEvent& event) = 0;

    /// Runs `action` as a turn when `timer` expires, unless it is cancelled.
    void when_expired(asio::steady_timer& timer, auto action) {
        timer.async_wait([self = shared_from_this(), action](std::error_code error) {
            if (!error) self->turn(action);
        });
    }

    /// Ends the stream and closes once the server has acknowledged all of it, or has had long enough. Closing at once
    /// could lose the last messages.
    void close_gracefully(std::string_view reason);

    asio::any_io_executor executor() const { return strand_; }
    Quic& quic() { return *quic_; }

private:
    void turn(const auto& action) {
        if (shut_down_) return;
        try {
            action();
            settle();
        } catch (const std::exception& error) {
            abort({NetError::Kind::Connection, error.what()});
        }
    }

    NetResult<void> start(Destination server);
    void receive();
    void settle();
    void send_packets();
    void watch_expiry();
    void abort(NetError error);
    void shut_down();

    asio::strand<asio::io_context::executor_type> strand_;
    asio::ip::udp::socket socket_;
    asio::steady_timer expiry_timer_;
    asio::steady_timer linger_timer_;
    std::unique_ptr<Quic> quic_;
    Address server_;
    std::optional<std::string> close_reason_;  // set while waiting to close
    bool shut_down_ = false;

    Address sender_;
    std::array<u8, 1 << 16> received_;
};

}  // namespace zav::net
