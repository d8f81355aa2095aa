/*
 * Accepts connections on an event loop and gives each a thread, which reads requests and writes
 * the handler's replies until a reply ends the connection. With `https` that thread only does a
 * TLS handshake and hangs up. The loop and the connection threads share `State`, where the mutex
 * guards `paths` and `sockets`.
 */
#include "support/http_server.hpp"

#include <asio/ip/tcp.hpp>
#include <asio/read_until.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>

#include <list>

#include "support/certificate.hpp"
#include "support/io_thread.hpp"

namespace zav::test {
namespace {

using asio::ip::tcp;

/// Set before any thread runs: libcurl would send even loopback requests to a proxy that the environment names.
[[maybe_unused]] const int NO_PROXY = setenv("no_proxy", "127.0.0.1", 1);

void shake_hands(tcp::socket& socket) {
    const Certificate certificate;
    gnutls_session_t tls = nullptr;
    // Without `GNUTLS_NO_SIGNAL`, writing to a client that has gone could raise SIGPIPE and end
    // the whole process.
    gnutls_init(&tls, GNUTLS_SERVER | GNUTLS_NO_SIGNAL);
    gnutls_set_default_priority(tls);
    gnutls_credentials_set(tls, GNUTLS_CRD_CERTIFICATE, certificate.credentials());
    gnutls_transport_set_int(tls, socket.native_handle());
    gnutls_handshake(tls);
    gnutls_deinit(tls);
}

/// False if the connection is to end. A client that has gone makes it throw.
bool send_reply(tcp::socket& socket, const HttpReply& reply) {
    using enum HttpReply::Manner;
    // Keeps the connection open: `serve` goes back to reading, which blocks until the client sends
    // more or leaves.
    if (reply.manner == Stalled) return true;
    const std::string_view body = text_of(reply.body);
    // Only a failed write ends this loop. Chunk sizes are in hex, so a body of 26 bytes goes out
    // as `1a`. The body must not be empty, since a chunk of size zero ends the reply.
    if (reply.manner == Endless) {
        asio::write(socket, asio::buffer(std::string("HTTP/1.1 200 \r\nTransfer-Encoding: chunked\r\n\r\n")));
        while (true) asio::write(socket, asio::buffer(fmt::format("{:x}\r\n{}\r\n", body.size(), body)));
    }
    const std::string location = reply.location.empty() ? "" : "Location: " + reply.location + "\r\n";
    // The header gives the full size even for `Cut`: of 10 bytes promised, 5 are sent before the
    // connection closes.
    asio::write(socket, asio::buffer(fmt::format("HTTP/1.1 {} \r\nContent-Length: {}\r\n{}\r\n{}", reply.status,
                                                 body.size(), location,
                                                 body.substr(0, reply.manner == Cut ? body.size() / 2 : body.size()))));
    return reply.manner == Whole;
}

}  // namespace

struct HttpServer::State {
    void accept() {
        acceptor.async_accept([this](std::error_code error, tcp::socket accepted) {
            if (error) return;
            const std::scoped_lock lock(mutex);
            ++open_connections;
            // A list never moves its elements, so the reference stays good as more sockets are
            // added.
            threads.emplace_back([this, &socket = sockets.emplace_back(std::move(accepted))] {
                try {
                    https ? shake_hands(socket) : serve(socket);
                } catch (const std::system_error&) {  // the client hung up
                }
                ::shutdown(socket.native_handle(), SHUT_RDWR);
                --open_connections;
            });
            accept();
        });
    }

    void serve(tcp::socket& socket) {
        socket.set_option(tcp::no_delay(true));
        std::string path;
        do {
            std::string request;
            asio::read_until(socket, asio::dynamic_buffer(request), "\r\n\r\n");
            // In "GET /a HTTP/1.1" the next space is at 6, so two characters from 4 give "/a".
            path = request.substr(4, request.find(' ', 4) - 4);  // after "GET "
            // Released before the loop condition runs, so a slow handler holds up no other
            // connection.
            const std::scoped_lock lock(mutex);
            paths.push_back(path);
        } while (send_reply(socket, handler(path)));
    }

    Handler handler;
    bool https;
    IoThread thread;
    tcp::acceptor acceptor{thread.io(), {asio::ip::address_v4::loopback(), 0}};
    u16 port = acceptor.local_endpoint().port();
    std::mutex mutex;
    std::vector<std::string> paths;
    std::atomic<size_t> open_connections = 0;
    std::list<tcp::socket> sockets;
    // Declared last and so destroyed first: each thread is joined while the members it uses still
    // exist.
    std::vector<std::jthread> threads;
};

HttpServer::HttpServer(Handler handler, bool https) : state_(new State{std::move(handler), https}) {
    state_->thread.call([this] { state_->accept(); });
}

// Once the loop has stopped, no socket can be added during the walk. The shutdown wakes threads
// blocked on a read or write, which would otherwise hold up their join.
HttpServer::~HttpServer() {
    state_->thread.stop();
    for (tcp::socket& socket : state_->sockets) ::shutdown(socket.native_handle(), SHUT_RDWR);
}

std::string HttpServer::url() const {
    return fmt::format("{}://127.0.0.1:{}/", state_->https ? "https" : "http", state_->port);
}

std::vector<std::string> HttpServer::requested_paths() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->paths;
}

// Counts every connection ever accepted, since sockets stay in the list after they close.
size_t HttpServer::connections() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->sockets.size();
}

size_t HttpServer::open_connections() const {
    return state_->open_connections;
}

}  // namespace zav::test
