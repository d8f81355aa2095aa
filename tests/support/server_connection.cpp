/*
 * Runs the server's half of one QUIC connection with ngtcp2 and GnuTLS over a UDP socket held by
 * reference. Packets enter through receive, during which ngtcp2's callbacks fill status, frames
 * and datagrams. Outgoing stream bytes and datagrams are queued first; flush then takes packets
 * from write_packet until it returns 0, and arms the timer for ngtcp2's next deadline. Once fail
 * or send_close has set closed_, receive and flush do nothing.
 */
#include "support/server_connection.hpp"

#include <fmt/format.h>
#include <gnutls/crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

namespace zav::test {
namespace {

// QUIC gives id 0 to the first bidirectional stream that a client opens, and the transport
// parameters below allow the client just one.
constexpr i64 STREAM = 0;

// ngtcp2 counts in nanoseconds. The count starts at the Clock's own epoch, so flush can turn an
// expiry straight back into an Instant for the timer.
ngtcp2_tstamp now() {
    return Clock::now().time_since_epoch() / 1ns;
}

ServerConnection& self(void* user_data) {
    return *static_cast<ServerConnection*>(user_data);
}

// Both calls return 0 on success, so the combined value is nonzero if either fails, which ngtcp2
// takes as a failed callback.
int new_id(ngtcp2_conn*, ngtcp2_cid* id, u8* token, size_t size, void*) {
    id->datalen = size;
    return gnutls_rnd(GNUTLS_RND_NONCE, id->data, size) |
           gnutls_rnd(GNUTLS_RND_NONCE, token, NGTCP2_STATELESS_RESET_TOKENLEN);
}

}  // namespace

// Takes only the header of the client's first packet; the packet itself still has to go through
// receive. ngtcp2 and conn_ref_ both keep `this`, so the object must stay at its address.
ServerConnection::ServerConnection(asio::ip::udp::socket& socket, asio::ip::udp::endpoint client,
                                   const ngtcp2_pkt_hd& first, const ServerOptions& options,
                                   const Certificate& certificate)
    : client_id(first.scid),
      socket_(socket),
      local_(socket.local_endpoint()),
      client_(std::move(client)),
      timer_(socket.get_executor()),
      options_(options),
      conn_ref_{[](ngtcp2_crypto_conn_ref* ref) { return self(ref->user_data).conn_; }, this} {
    ngtcp2_settings settings;
    ngtcp2_settings_default(&settings);
    settings.initial_ts = now();
    // Until a round trip has been measured, the probe timeout is three times this guess, so a lost
    // first flight is repeated after about 150 ms.
    settings.initial_rtt = 50 * NGTCP2_MILLISECONDS;
    settings.handshake_timeout = 60 * NGTCP2_SECONDS;

    ngtcp2_transport_params parameters;
    ngtcp2_transport_params_default(&parameters);
    parameters.original_dcid = first.dcid;
    parameters.original_dcid_present = 1;
    if (first.tokenlen > 0) {  // the answer to our Retry, whose token is the id that the client first chose
        ngtcp2_cid_init(&parameters.original_dcid, first.token, first.tokenlen);
        // After a Retry the client addresses us by the id that the Retry gave it, and it checks
        // that this parameter names the same id. A mismatch would end the handshake.
        parameters.retry_scid = first.dcid;
        parameters.retry_scid_present = 1;
        settings.token = first.token;
        settings.tokenlen = first.tokenlen;
    }
    parameters.initial_max_streams_bidi = 1;
    // "Remote" means streams that the client opens, so this limits what the client may send:
    // 262144 bytes before recv_stream_data has to extend the window.
    parameters.initial_max_stream_data_bidi_remote = 256 << 10;  // small, so that large frames meet flow control
    parameters.initial_max_data = u64{1} << 40;
    parameters.max_idle_timeout = options.idle_timeout / 1ns;
    parameters.max_datagram_frame_size = 65535;

    ngtcp2_cid id;
    // new_id ignores its connection and user data, so null does for both. The id is 8 bytes long.
    new_id(nullptr, &id, parameters.stateless_reset_token, 8, nullptr);
    const ngtcp2_path route = path();
    const ngtcp2_callbacks handlers = callbacks();
    if (ngtcp2_conn_server_new(&conn_, &first.scid, &id, &route, first.version, &handlers, &settings, &parameters,
                               nullptr, this) != 0) {
        throw std::runtime_error("cannot make the server's connection");
    }
    // Comes last because it attaches the TLS session to conn_, which must exist by then.
    start_tls(certificate);
}

ServerConnection::~ServerConnection() {
    ngtcp2_conn_del(conn_);
    gnutls_deinit(tls_);
}

ngtcp2_callbacks ServerConnection::callbacks() {
    ngtcp2_callbacks handlers{};
    handlers.recv_client_initial = ngtcp2_crypto_recv_client_initial_cb;
    handlers.encrypt = ngtcp2_crypto_encrypt_cb;
    handlers.decrypt = ngtcp2_crypto_decrypt_cb;
    handlers.hp_mask = ngtcp2_crypto_hp_mask_cb;
    handlers.update_key = ngtcp2_crypto_update_key_cb;
    handlers.delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb;
    handlers.delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb;
    handlers.get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb;
    handlers.version_negotiation = ngtcp2_crypto_version_negotiation_cb;
    handlers.get_new_connection_id = new_id;
    handlers.rand = [](u8* bytes, size_t size, const ngtcp2_rand_ctx*) { gnutls_rnd(GNUTLS_RND_NONCE, bytes, size); };
    // ngtcp2 delivers this data in order, so appending rebuilds the ClientHello, the one message
    // that a client sends at the Initial level. The bytes must still be passed on, or the TLS
    // handshake would never start.
    handlers.recv_crypto_data = [](ngtcp2_conn* conn, ngtcp2_encryption_level level, u64 offset, const u8* data,
                                   size_t size, void* user_data) {
        Bytes& hello = self(user_data).status.client_hello;
        if (level == NGTCP2_ENCRYPTION_LEVEL_INITIAL) hello.insert(hello.end(), data, data + size);
        return ngtcp2_crypto_recv_crypto_data_cb(conn, level, offset, data, size, user_data);
    };
    handlers.handshake_completed = [](ngtcp2_conn*, void* user_data) {
        self(user_data).note_transport_parameters();
        return 0;
    };
    handlers.recv_stream_data = [](ngtcp2_conn* conn, u32 flags, i64 stream, u64, const u8* data, size_t size,
                                   void* user_data, void*) {
        self(user_data).frames.push({data, size});
        self(user_data).status.stream_bytes += size;
        self(user_data).status.stream_finished |= (flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0;
        // Only the stream's window is given back. The connection's window is never extended, and
        // its 1 << 40 bytes leave ample room for that.
        return ngtcp2_conn_extend_max_stream_offset(conn, stream, size);
    };
    handlers.recv_datagram = [](ngtcp2_conn*, u32, const u8* data, size_t size, void* user_data) {
        self(user_data).take_datagram({data, size});
        return 0;
    };
    return handlers;
}

void ServerConnection::start_tls(const Certificate& certificate) {
    gnutls_init(&tls_, GNUTLS_SERVER);
    gnutls_priority_set_direct(tls_, "NORMAL:-VERS-ALL:+VERS-TLS1.3:%DISABLE_TLS13_COMPAT_MODE", nullptr);
    gnutls_credentials_set(tls_, GNUTLS_CRD_CERTIFICATE, certificate.credentials());
    // Takes the place of GnuTLS's default key logger, which would write to the file that
    // SSLKEYLOGFILE names.
    gnutls_session_set_keylog_function(tls_, [](gnutls_session_t, const char*, const gnutls_datum_t*) { return 0; });
    const gnutls_datum_t alpn{const_cast<u8*>(bytes_of(options_.alpn).data()),
                              static_cast<unsigned>(options_.alpn.size())};
    // With a protocol set, a client that does not offer it fails the handshake. With an empty one
    // the extension is left out.
    if (alpn.size > 0) gnutls_alpn_set_protocols(tls_, &alpn, 1, GNUTLS_ALPN_MANDATORY);
    ngtcp2_crypto_gnutls_configure_server_session(tls_);
    // The ngtcp2 crypto helpers find the connection through this pointer, so it must be the
    // reference object and not `this`.
    gnutls_session_set_ptr(tls_, &conn_ref_);
    ngtcp2_conn_set_tls_native_handle(conn_, tls_);
}

// These are the limits that the client announced. "Local" is from its side, so stream_window is
// how much we may send on the stream that it opened.
void ServerConnection::note_transport_parameters() {
    const auto& theirs = *ngtcp2_conn_get_remote_transport_params(conn_);
    status.transport_parameters = {
        {"idle_ms", theirs.max_idle_timeout / NGTCP2_MILLISECONDS},
        {"bidirectional_streams", theirs.initial_max_streams_bidi},
        {"unidirectional_streams", theirs.initial_max_streams_uni},
        {"stream_window", theirs.initial_max_stream_data_bidi_local},
        {"connection_window", theirs.initial_max_data},
        {"datagram_size", theirs.max_datagram_frame_size},
    };
}

void ServerConnection::take_datagram(ByteView bytes) {
    protocol::ClientDatagram datagram = protocol::decode<protocol::ClientDatagram>(bytes).value();
    // This runs inside ngtcp2_conn_read_pkt, where no packet may be written, so an answer is only
    // queued; the flush at the end of receive sends it.
    if (const auto answer = options_.answer ? options_.answer(datagram) : std::nullopt) {
        outgoing_datagrams_.push_back(protocol::encode(*answer));
    } else {
        datagrams.push_back(std::move(datagram));
    }
}

// The result points into local_ and client_ and copies neither, so it is valid only as long as
// this object.
ngtcp2_path ServerConnection::path() {
    return {{local_.data(), static_cast<socklen_t>(local_.size())},
            {client_.data(), static_cast<socklen_t>(client_.size())}};
}

void ServerConnection::receive(ByteView packet) {
    if (closed_) return;
    const ngtcp2_path route = path();
    const ngtcp2_pkt_info info{};
    if (const int error = ngtcp2_conn_read_pkt(conn_, &route, &info, packet.data(), packet.size(), now())) {
        return fail(error);
    }
    flush();
}

void ServerConnection::write(ByteView bytes) {
    written_.reserve(8 << 20);
    // Sent bytes are never removed, so the 8388608 bytes are a total for the connection's whole
    // life. Refusing to exceed the capacity keeps insert from reallocating.
    if (written_.size() + bytes.size() > written_.capacity()) throw std::length_error("the test writes too much");
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    flush();
}

void ServerConnection::write_datagram(Bytes bytes) {
    outgoing_datagrams_.push_back(std::move(bytes));
    flush();
}

void ServerConnection::finish_stream() {
    // The end of the stream waits in write_packet until the bytes already written have been handed
    // over.
    end_due_ = true;
    flush();
}

void ServerConnection::reset_stream() {
    ngtcp2_conn_shutdown_stream_write(conn_, 0, STREAM, 7);
    flush();
}

void ServerConnection::stop_reading() {
    ngtcp2_conn_shutdown_stream_read(conn_, 0, STREAM, 7);
    flush();
}

// Sends nothing by itself: the new keys show in the next packet that some other call causes.
bool ServerConnection::update_keys() {
    return ngtcp2_conn_initiate_key_update(conn_, now()) == 0;
}

// Puts raw handshake bytes into the 1-RTT crypto stream without GnuTLS taking part. ngtcp2 copies
// them, so unlike written_ the buffer need not outlive the call.
void ServerConnection::send_tls_message(ByteView message) {
    ngtcp2_conn_submit_crypto_data(conn_, NGTCP2_ENCRYPTION_LEVEL_1RTT, message.data(), message.size());
    flush();
}

void ServerConnection::close() {
    ngtcp2_ccerr error;
    ngtcp2_ccerr_set_application_error(&error, 0, nullptr, 0);
    send_close(error);
}

// Makes at most one packet and returns its size, 0 if there is nothing to send now, or a negative
// error. Datagrams go before stream data.
ngtcp2_ssize ServerConnection::write_packet() {
    if (!outgoing_datagrams_.empty()) {
        const ngtcp2_vec data{outgoing_datagrams_.front().data(), outgoing_datagrams_.front().size()};
        int accepted = 0;
        const ngtcp2_ssize size = ngtcp2_conn_writev_datagram(conn_, nullptr, nullptr, packet_.data(), packet_.size(),
                                                              &accepted, 0, 0, &data, data.len > 0, now());
        // A packet may be filled with other frames and leave the datagram out; it then stays at
        // the front for the next round.
        if (accepted) outgoing_datagrams_.pop_front();
        return size;
    }
    const ByteView data = ByteView(written_).subspan(sent_);
    if (!data.empty() || end_due_) {
        // The end goes in a call of its own. With 100 bytes written and sent_ at 100, data is
        // empty, FIN is set, and taken comes back as 0, which clears end_due_; -1 would mean that
        // it did not fit.
        const bool end = data.empty();
        ngtcp2_ssize taken = -1;
        const ngtcp2_ssize size =
            ngtcp2_conn_write_stream(conn_, nullptr, nullptr, packet_.data(), packet_.size(), &taken,
                                     end ? NGTCP2_WRITE_STREAM_FLAG_FIN : 0, STREAM, data.data(), data.size(), now());
        if (taken >= 0 && end) end_due_ = false;
        if (taken > 0) sent_ += taken;
        if (size >= 0) return size;
    }
    // Also reached when the stream is blocked by flow control or was reset, so that
    // acknowledgements and control frames still go out.
    return ngtcp2_conn_write_pkt(conn_, nullptr, nullptr, packet_.data(), packet_.size(), now());
}

void ServerConnection::flush() {
    if (closed_) return;
    while (const ngtcp2_ssize size = write_packet()) {
        if (size < 0) return fail(static_cast<int>(size));
        socket_.send_to(asio::buffer(packet_.data(), size), client_);
    }
    timer_.expires_at(Instant(std::chrono::nanoseconds(ngtcp2_conn_get_expiry(conn_))));
    // Setting a new expiry cancels the earlier wait, whose handler then returns at once. When the
    // time does come, ngtcp2 notes the loss or timeout, and flush sends what is due and arms the
    // timer again.
    timer_.async_wait([this](std::error_code cancelled) {
        if (cancelled || closed_) return;
        if (const int error = ngtcp2_conn_handle_expiry(conn_, now())) return fail(error);
        flush();
    });
}

void ServerConnection::send_close(const ngtcp2_ccerr& error) {
    // From here on receive drops packets, so this close is sent once and status.close stays as it
    // was.
    closed_ = true;
    const ngtcp2_ssize size =
        ngtcp2_conn_write_connection_close(conn_, nullptr, nullptr, packet_.data(), packet_.size(), &error, now());
    if (size > 0) socket_.send_to(asio::buffer(packet_.data(), size), client_);
}

// Records why the connection ended. If the client closed it with application code 0 and reason
// "bye", the text is "application 0: bye", and nothing is sent back. A TLS failure is reported to
// the client as an alert; other errors end the connection silently.
void ServerConnection::fail(int error) {
    closed_ = true;
    status.close = ngtcp2_strerror(error);
    ngtcp2_ccerr close;
    if (error == NGTCP2_ERR_DRAINING) {
        close = *ngtcp2_conn_get_ccerr(conn_);
        const bool application = close.type == NGTCP2_CCERR_TYPE_APPLICATION;
        status.close = fmt::format("{} {}: {}", application ? "application" : "transport", close.error_code,
                                   text_of({close.reason, close.reasonlen}));
    } else if (error == NGTCP2_ERR_CRYPTO) {
        ngtcp2_ccerr_set_tls_alert(&close, ngtcp2_conn_get_tls_alert(conn_), nullptr, 0);
        send_close(close);
    }
}

}  // namespace zav::test
