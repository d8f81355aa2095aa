/*
 * Declares the state of one server-side connection: results for the test are public, while the
 * queues, the TLS session and the ngtcp2 handle are private.
 */
#pragma once

#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>

#include <deque>

#include "net/ngtcp2_compat.hpp"
#include "support/quic_server.hpp"

namespace zav::test {

/// The server's end of one QUIC connection. Lives on the server's thread.
class ServerConnection {
public:
    ServerConnection(asio::ip::udp::socket& socket, asio::ip::udp::endpoint client, const ngtcp2_pkt_hd& first,
                     const ServerOptions& options, const Certificate& certificate);
    ~ServerConnection();

    void receive(ByteView packet);
    void write(ByteView bytes);
    void write_datagram(Bytes bytes);
    void finish_stream();
    void reset_stream();
    void stop_reading();
    bool update_keys();
    void send_tls_message(ByteView message);
    void close();

    // The source id in the client's first packet, which is where our packets are addressed.
    const ngtcp2_cid client_id;
    PeerStatus status;
    net::FrameReader frames;
    std::vector<protocol::ClientDatagram> datagrams;

private:
    static ngtcp2_callbacks callbacks();
    void start_tls(const Certificate& certificate);
    void note_transport_parameters();
    void take_datagram(ByteView bytes);
    ngtcp2_path path();
    ngtcp2_ssize write_packet();
    void flush();
    void send_close(const ngtcp2_ccerr& error);
    void fail(int error);

    asio::ip::udp::socket& socket_;
    asio::ip::udp::endpoint local_;
    asio::ip::udp::endpoint client_;
    asio::steady_timer timer_;
    // Held by reference, like the socket, so both must outlive the connection.
    const ServerOptions& options_;
    gnutls_session_t tls_ = nullptr;
    ngtcp2_conn* conn_ = nullptr;
    // The TLS session keeps this member's address.
    ngtcp2_crypto_conn_ref conn_ref_;
    bool closed_ = false;

    Bytes written_;  // never moved, since ngtcp2 retransmits from it
    // Bytes of written_ before this offset were handed to ngtcp2, though the client may not have
    // acknowledged them.
    size_t sent_ = 0;
    bool end_due_ = false;
    std::deque<Bytes> outgoing_datagrams_;
    // Holds one packet at a time; the next write overwrites it, so each is sent first.
    std::array<u8, 1452> packet_{};
};

}  // namespace zav::test
