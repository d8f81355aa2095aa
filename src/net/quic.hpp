#pragma once

#include <asio/ip/udp.hpp>

#include <memory>
#include <variant>
#include <vector>

#include "base/time.hpp"
#include "net/error.hpp"
#include "net/pin.hpp"

namespace zav::net {

using Address = asio::ip::udp::endpoint;

/// Whom to connect to.
struct Destination {
    Address address;
    Pin pin;
    std::string_view alpn;  // a constant
};

namespace quic_event {

/// The handshake is complete and the stream is open.
struct Connected {};

struct StreamData {
    Bytes bytes;
};

/// The server has finished its half of the stream.
struct StreamEnd {};

/// The server has reset its half, or refuses ours.
struct StreamFailed {
    NetError error;
};

struct Datagram {
    Bytes bytes;
};

/// The connection ended, or never came about, by no wish of ours. It follows all that was received.
struct Lost {
    NetError error;
};

}  // namespace quic_event

using QuicEvent = std::variant<quic_event::Connected, quic_event::StreamData, quic_event::StreamEnd,
                               quic_event::StreamFailed, quic_event::Datagram, quic_event::Lost>;

/// A client's QUIC connection with one bidirectional stream and datagrams. It has no socket and no clock: packets and
/// the time go in, packets and events come out.
class Quic {
public:
    static NetResult<std::unique_ptr<Quic>> start(const Address& local, const Destination& server, Instant now);

    virtual ~Quic() = default;

    virtual void receive(ByteView packet, const Address& sender, Instant now) = 0;

    /// The next packet for the server, valid until the next call; empty when there is none for now.
    virtual ByteView next_packet(Instant now) = 0;

    /// When `handle_expiry` is due.
    virtual Instant expiry() const = 0;
    virtual void handle_expiry(Instant now) = 0;

    virtual std::vector<QuicEvent> take_events() = 0;

    virtual void write(ByteView bytes) = 0;

    /// Ends our half of the stream after what has been written.
    virtual void finish() = 0;

    /// Whether the server has acknowledged the stream and its end, or never will.
    virtual bool is_finished() const = 0;

    /// Never waits. When the queue is full the oldest datagrams make room.
    virtual NetResult<void> send_datagram(Bytes bytes) = 0;

    /// Makes the next packet the last: a close with application code 0. Unacknowledged data is given up.
    virtual void close(std::string_view reason) = 0;
    virtual bool is_closed() const = 0;
};

}  // namespace zav::net
