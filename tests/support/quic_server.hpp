#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/types.hpp"
#include "net/framing.hpp"
#include "protocol/codec.hpp"
#include "protocol/datagrams.hpp"
#include "support/certificate.hpp"
#include "support/wait.hpp"

// A real QUIC server on loopback, scripted from the test's thread:
//
//     QuicServer server({.alpn = protocol::Hub::ALPN});
//     Peer peer = server.accept();
//     peer.read<HubClientMessage>();
//     peer.send<HubServerMessage>(HubWelcome{});
//
// It shares no QUIC code with the library.

namespace zav::test {

struct ServerOptions {
    std::string_view alpn;  // empty: agree on none
    std::string host = "127.0.0.1";
    KeyType key = KeyType::P256;
    bool impostor = false;
    bool retry = false;  // makes each client prove its address first
    std::chrono::milliseconds idle_timeout = 30s;

    /// May answer a datagram at once, on the server's thread, in place of queueing it for the test.
    std::function<std::optional<protocol::ServerDatagram>(const protocol::ClientDatagram&)> answer;
};

/// What the server has seen of one client.
struct PeerStatus {
    Bytes client_hello;
    std::map<std::string, u64> transport_parameters;
    size_t stream_bytes = 0;
    bool stream_finished = false;
    std::optional<std::string> close;  // such as "application 0: client ayrildi"
};

class ServerConnection;
class IoThread;

/// One client's connection. Valid while its server is.
class Peer {
public:
    Peer(IoThread& thread, ServerConnection& connection) : thread_(&thread), connection_(&connection) {}

    PeerStatus status() const;

    /// Waits for the client to close, and tells how it did.
    std::string wait_for_close() const;

    /// The payload of the client's next frame, if it is complete.
    std::optional<Bytes> take_frame();

    template <class Message>
    Message read() {
        std::optional<Bytes> frame;
        wait_until([&] { return (frame = take_frame()).has_value(); });
        return protocol::decode<Message>(*frame).value();
    }

    std::vector<protocol::ClientDatagram> take_datagrams();

    /// Drops those of the other kinds.
    template <class T>
    std::vector<T> take_datagrams_of() {
        std::vector<T> found;
        for (const protocol::ClientDatagram& datagram : take_datagrams()) {
            if (const T* wanted = std::get_if<T>(&datagram)) found.push_back(*wanted);
        }
        return found;
    }

    template <class Message>
    void send(const std::type_identity_t<Message>& message) {
        send_bytes(net::write_frame(protocol::encode(message)).value());
    }

    void send_bytes(const Bytes& bytes);
    void send_datagram(const protocol::ServerDatagram& datagram) { send_raw_datagram(protocol::encode(datagram)); }
    void send_raw_datagram(Bytes bytes);

    void finish_stream();
    void reset_stream();
    void stop_reading();
    bool update_keys();  // false while it is too early
    void send_tls_message(const Bytes& message);
    void close();

private:
    IoThread* thread_;
    ServerConnection* connection_;
};

class QuicServer {
public:
    explicit QuicServer(ServerOptions options);
    ~QuicServer();

    u16 port() const;
    std::string address() const;
    const net::Pin& pin() const;
    std::string fingerprint() const;

    /// The next client whose first packet has arrived, if there is one.
    std::optional<Peer> try_accept();
    Peer accept();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zav::test
