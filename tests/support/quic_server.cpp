/*
 * Runs a QUIC server on one UDP socket and one loop thread, and lets a test steer it from outside.
 * Each packet goes through `route` to the connection of its sender, and `try_accept` hands
 * connections out as `Peer`s in the order they were made. Peer methods reach their connection
 * through `call`, which runs on the loop and waits, so they need no lock but would deadlock if
 * called from the loop.
 */
#include "support/quic_server.hpp"

#include <fmt/format.h>

#include "base/hex.hpp"
#include "support/io_thread.hpp"
#include "support/server_connection.hpp"

namespace zav::test {

using asio::ip::udp;

struct QuicServer::State {
    explicit State(ServerOptions given) : options(std::move(given)) {
        // 4 << 20 is 4 MiB, room for bursts that arrive while the loop is busy.
        socket.set_option(udp::socket::receive_buffer_size(4 << 20));
        thread.call([this] { receive(); });
    }

    // The connections are destroyed before `thread`, so the loop has to stop first or it could
    // still use them.
    ~State() { thread.stop(); }

    void receive() {
        socket.async_receive_from(asio::buffer(packet), sender, [this](std::error_code error, size_t size) {
            if (!error) route(ByteView(packet).first(size));
            receive();
        });
    }

    /// By address. A port that comes back with another connection id is a new client.
    void route(ByteView bytes) {
        // A reference into the map: a new address starts as null, and the assignment below fills
        // its slot.
        ServerConnection*& connection = by_address[sender];
        ngtcp2_pkt_hd header;
        // Zero means that the packet can open a connection. A client's repeated first packets
        // carry the same source id, so they go to the connection it already has.
        if (ngtcp2_accept(&header, bytes.data(), bytes.size()) == 0 &&
            (!connection || !ngtcp2_cid_eq(&connection->client_id, &header.scid))) {
            // Without a token the client gets a Retry and no connection is made. Its next attempt
            // brings the token and passes.
            if (options.retry && header.tokenlen == 0) return send_retry(header);
            // A deque keeps its elements in place as it grows, so pointers in the map and in peers
            // stay good. A replaced connection stays there for its `Peer`.
            connection = &connections.emplace_back(socket, sender, header, options, certificate);
        }
        if (connection) connection->receive(bytes);
    }

    void send_retry(const ngtcp2_pkt_hd& first) {
        const ngtcp2_cid id{8, {7}};
        std::array<u8, 256> retry{};
        // The client's first destination id doubles as the token.
        const ngtcp2_ssize size = ngtcp2_crypto_write_retry(retry.data(), retry.size(), first.version, &first.scid, &id,
                                                            &first.dcid, first.dcid.data, first.dcid.datalen);
        socket.send_to(asio::buffer(retry.data(), size), sender);
    }

    ServerOptions options;
    Certificate certificate{options.key, options.impostor};
    IoThread thread;
    udp::socket socket{thread.io(), {asio::ip::make_address(options.host), 0}};
    u16 port = socket.local_endpoint().port();
    std::deque<ServerConnection> connections;
    std::map<udp::endpoint, ServerConnection*> by_address;
    size_t accepted = 0;
    udp::endpoint sender;
    std::array<u8, 2048> packet{};
};

QuicServer::QuicServer(ServerOptions options) : state_(std::make_unique<State>(std::move(options))) {}

QuicServer::~QuicServer() = default;

u16 QuicServer::port() const {
    return state_->port;
}

std::string QuicServer::address() const {
    return fmt::format("{}:{}", state_->options.host, port());
}

const net::Pin& QuicServer::pin() const {
    return state_->certificate.pin();
}

std::string QuicServer::fingerprint() const {
    return to_hex(pin());
}

std::optional<Peer> QuicServer::try_accept() {
    return state_->thread.call([&]() -> std::optional<Peer> {
        // `accepted` counts the connections handed out and is also the index of the next one.
        if (state_->accepted == state_->connections.size()) return std::nullopt;
        return Peer(state_->thread, state_->connections[state_->accepted++]);
    });
}

Peer QuicServer::accept() {
    std::optional<Peer> peer;
    wait_until([&] { return (peer = try_accept()).has_value(); });
    return *peer;
}

PeerStatus Peer::status() const {
    return thread_->call([&] { return connection_->status; });
}

std::string Peer::wait_for_close() const {
    wait_until([&] { return status().close.has_value(); });
    return *status().close;
}

// Copies the frame while still on the loop, because the view refers to memory that the connection
// may change later. A framing error makes `value` throw, and `call` passes that on to the caller.
std::optional<Bytes> Peer::take_frame() {
    return thread_->call([&]() -> std::optional<Bytes> {
        const std::optional<ByteView> frame = connection_->frames.read_frame().value();
        if (!frame) return std::nullopt;
        return Bytes(frame->begin(), frame->end());
    });
}

// Takes and empties the list in one step on the loop, so no datagram is lost or returned twice.
std::vector<protocol::ClientDatagram> Peer::take_datagrams() {
    return thread_->call([&] { return std::exchange(connection_->datagrams, {}); });
}

void Peer::send_bytes(const Bytes& bytes) {
    thread_->call([&] { connection_->write(bytes); });
}

void Peer::send_raw_datagram(Bytes bytes) {
    thread_->call([&] { connection_->write_datagram(std::move(bytes)); });
}

void Peer::finish_stream() {
    thread_->call([&] { connection_->finish_stream(); });
}

void Peer::reset_stream() {
    thread_->call([&] { connection_->reset_stream(); });
}

void Peer::stop_reading() {
    thread_->call([&] { connection_->stop_reading(); });
}

bool Peer::update_keys() {
    return thread_->call([&] { return connection_->update_keys(); });
}

void Peer::send_tls_message(const Bytes& message) {
    thread_->call([&] { connection_->send_tls_message(message); });
}

void Peer::close() {
    thread_->call([&] { connection_->close(); });
}

}  // namespace zav::test
