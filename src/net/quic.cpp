// The only file of the library that knows ngtcp2.

#include "net/quic.hpp"

#include <fmt/format.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

#include <deque>

#include "base/handle.hpp"
#include "base/utf8.hpp"
#include "net/ngtcp2_compat.hpp"
#include "net/send_queue.hpp"
#include "net/tls.hpp"

namespace zav::net {
namespace {

using Kind = NetError::Kind;

constexpr ngtcp2_duration IDLE_TIMEOUT = 15 * NGTCP2_SECONDS;
constexpr ngtcp2_duration KEEP_ALIVE_INTERVAL = 2 * NGTCP2_SECONDS;
constexpr size_t SEND_WINDOW = 10'000'000;
constexpr size_t DATAGRAM_BUFFER = 1 << 20;
constexpr size_t MAX_PACKET_SIZE = 1452;           // sets the smallest congestion window; no packet is this large
constexpr size_t CONNECTION_ID_SIZE = 8;           // a longer one would shrink the datagrams that the server can send
constexpr size_t DATAGRAM_FRAME_OVERHEAD = 1 + 2;  // type, length
constexpr size_t PACKET_OVERHEAD = 1 + NGTCP2_MAX_CIDLEN + 4 + 16;  // flags, id, packet number, tag

ngtcp2_tstamp timestamp(Instant instant) {
    return std::chrono::nanoseconds(instant.time_since_epoch()).count();
}

// The result borrows both endpoints: it holds pointers into them and must not outlive either. The
// cast is there because ngtcp2_addr takes a pointer to non-const.
ngtcp2_path path_between(const Address& local, const Address& remote) {
    const auto address = [](const Address& endpoint) {
        return ngtcp2_addr{const_cast<sockaddr*>(endpoint.data()), static_cast<socklen_t>(endpoint.size())};
    };
    return {address(local), address(remote)};
}

ngtcp2_settings client_settings(Instant now) {
    ngtcp2_settings settings;
    ngtcp2_settings_default(&settings);
    settings.initial_ts = timestamp(now);
    settings.handshake_timeout = IDLE_TIMEOUT;
    settings.max_tx_udp_payload_size = MAX_PACKET_SIZE;
    // Packets stay at the 1,200 bytes that every path carries. ngtcp2 never lowers a size that it has discovered, so a
    // path that shrinks would stall the stream for good; and its lost probes can fill the congestion window.
    settings.no_pmtud = true;
    return settings;
}

ngtcp2_transport_params client_parameters() {
    constexpr u64 STREAM_WINDOW = 1'250'000;
    ngtcp2_transport_params parameters;
    ngtcp2_transport_params_default(&parameters);
    parameters.max_idle_timeout = IDLE_TIMEOUT;
    parameters.initial_max_streams_bidi = 4;
    parameters.initial_max_streams_uni = 4;
    parameters.initial_max_stream_data_bidi_local = STREAM_WINDOW;
    parameters.initial_max_stream_data_bidi_remote = STREAM_WINDOW;
    parameters.initial_max_stream_data_uni = STREAM_WINDOW;
    // 2^62 - 1 is the largest number that a QUIC integer can hold, so the connection as a whole is
    // never held back. The stream window alone limits the server, which is why on_stream_data
    // extends only that one.
    parameters.initial_max_data = (u64{1} << 62) - 1;
    parameters.max_datagram_frame_size = 65535;
    return parameters;
}

/// The server's reason is outside input: it is shown as valid text on one line.
std::string describe_server_close(const ngtcp2_ccerr& close) {
    const bool from_transport = close.type == NGTCP2_CCERR_TYPE_TRANSPORT;
    std::string text;
    // Codes 0x100 to 0x1FF are TLS alerts, with the alert number in the low byte: 0x128 masks to
    // 0x100 and gives alert 40.
    if (from_transport && (close.error_code & ~u64{0xFF}) == NGTCP2_CRYPTO_ERROR) {
        text = "refused by the server, " + describe_tls_alert(static_cast<u8>(close.error_code));
    } else if (from_transport && close.error_code == NGTCP2_CONNECTION_REFUSED) {
        text = "the server refused the connection";
    } else {
        text = fmt::format("closed by the server ({} code {})", from_transport ? "transport" : "application",
                           close.error_code);
    }
    if (close.reasonlen > 0) text += ": ";
    for (const char32_t character : decode_utf8(text_of({close.reason, close.reasonlen}))) {
        text += encode_utf8(std::max(character, U' '));
    }
    return text;
}

/// We resume no sessions, so TLS has nothing to tell us after the handshake. What a server sends then is ignored: a
/// TLS key update, which QUIC forbids, would trip an assertion in ngtcp2.
int on_tls_data(ngtcp2_conn* conn, ngtcp2_encryption_level level, u64 offset, const u8* data, size_t size,
                void* user_data) {
    if (level == NGTCP2_ENCRYPTION_LEVEL_1RTT) return 0;
    return ngtcp2_crypto_recv_crypto_data_cb(conn, level, offset, data, size, user_data);
}

int on_new_connection_id(ngtcp2_conn*, ngtcp2_cid* id, u8* token, size_t size, void*) {
    id->datalen = size;
    const bool filled = fill_random(id->data) && fill_random({token, NGTCP2_STATELESS_RESET_TOKENLEN});
    return filled ? 0 : NGTCP2_ERR_CALLBACK_FAILURE;
}

// One ngtcp2 connection and what is queued around it. connect must succeed before the connection
// is used, since conn_ is empty until then. Calls into ngtcp2 run the static callbacks, which find
// the object through user_data and append to events_ for take_events. Writes and datagrams only
// join queues; next_packet moves them into packets. An error goes through fail, which reports Lost
// and leaves the Open state; next_packet then writes one last packet if a close is still owed. The
// object must stay where it is, because ngtcp2 and conn_ref_ hold its address.
class Ngtcp2Client final : public Quic {
public:
    Ngtcp2Client(const Address& local, std::unique_ptr<TlsSession> tls) : local_(local), tls_(std::move(tls)) {}

    NetResult<void> connect(const Address& server, Instant now) {
        if (ngtcp2_crypto_gnutls_configure_client_session(tls_->native()) != 0) {
            return net_failure(Kind::TlsConfig, "the TLS session cannot be used for QUIC");
        }
        // A client makes up both ids at random. Ours is what the server puts in packets to us;
        // theirs only addresses the first packets, until the server names its own.
        ngtcp2_cid ours{.datalen = CONNECTION_ID_SIZE};
        ngtcp2_cid theirs{.datalen = NGTCP2_MAX_CIDLEN};
        if (!fill_random(ours.data) || !fill_random(theirs.data)) {
            return net_failure(Kind::Connect, "no random numbers");
        }

        const ngtcp2_path path = path_between(local_, server);
        const ngtcp2_callbacks callbacks = client_callbacks();
        const ngtcp2_settings settings = client_settings(now);
        const ngtcp2_transport_params parameters = client_parameters();
        ngtcp2_conn* created = nullptr;
        const int error = ngtcp2_conn_client_new(&created, &theirs, &ours, &path, NGTCP2_PROTO_VER_V1, &callbacks,
                                                 &settings, &parameters, nullptr, this);
        if (error != 0) return net_failure(Kind::Connect, describe(error));
        conn_.reset(created);

        // The GnuTLS hooks of ngtcp2's crypto helper know only the TLS session and reach the
        // connection through this pointer, so both directions are linked before the first packet
        // starts the handshake.
        gnutls_session_set_ptr(tls_->native(), &conn_ref_);
        ngtcp2_conn_set_tls_native_handle(conn(), tls_->native());
        ngtcp2_conn_set_keep_alive_timeout(conn(), KEEP_ALIVE_INTERVAL);
        return {};
    }

    void receive(ByteView packet, const Address& sender, Instant now) override {
        if (state_ != State::Open || packet.empty()) return;
        const ngtcp2_path path = path_between(local_, sender);
        const ngtcp2_pkt_info info{};
        if (const int error =
                ngtcp2_conn_read_pkt(conn(), &path, &info, packet.data(), packet.size(), timestamp(now))) {
            fail(error);
        } else if (stream_ == NO_STREAM && ngtcp2_conn_get_handshake_completed(conn())) {
            // Reached once: success sets stream_, and failure leaves the Open state, so later
            // packets do not come here again.
            open_stream();
        }
    }

    // ngtcp2_conn_update_pkt_tx_time is never called: it would turn pacing on, which holds inputs back by up to 26 ms.
    ByteView next_packet(Instant now) override {
        // The order of the steps matters: a failed write goes to fail, which may ask for a close,
        // and the same call then writes that close. It is tried once, and if it fails too, the
        // negative size becomes an empty packet.
        ngtcp2_ssize size = 0;
        if (state_ == State::Open) size = write_packet(timestamp(now));
        if (size < 0) fail(static_cast<int>(size));
        if (state_ == State::Closing) {
            state_ = State::Closed;
            size = ngtcp2_conn_write_connection_close(conn(), nullptr, nullptr, packet_.data(), packet_.size(), &close_,
                                                      timestamp(now));
        }
        return ByteView(packet_).first(std::max<ngtcp2_ssize>(size, 0));
    }

    Instant expiry() const override {
        // ngtcp2 gives the largest 64-bit value when no timer runs. As signed nanoseconds that
        // would wrap to a time in the past, so it is capped at the latest Instant.
        const ngtcp2_tstamp expiry = std::min<ngtcp2_tstamp>(ngtcp2_conn_get_expiry(conn()), timestamp(Instant::max()));
        return Instant(std::chrono::nanoseconds(expiry));
    }

    void handle_expiry(Instant now) override {
        if (state_ != State::Open) return;
        if (const int error = ngtcp2_conn_handle_expiry(conn(), timestamp(now))) fail(error);
    }

    std::vector<QuicEvent> take_events() override { return std::exchange(events_, {}); }

    void write(ByteView bytes) override { outgoing_.push(bytes); }

    void finish() override {
        if (our_half_ == Half::Open) our_half_ = Half::EndDue;
    }

    bool is_finished() const override {
        if (our_half_ == Half::Refused) return true;
        // An end that was resent together with data is acknowledged without a word, but then nothing is in flight.

        const bool end_arrived =
            our_half_ == Half::EndAcknowledged || (our_half_ == Half::EndSent && bytes_in_flight() == 0);
        // The end can be acknowledged while earlier data is still missing, as it travels in a
        // packet of its own, so the bytes are checked as well.
        return end_arrived && outgoing_.all_acknowledged();
    }

    NetResult<void> send_datagram(Bytes bytes) override {
        // One that fits no packet would not fail later, but block the queue for ever.
        const u64 frame_size = bytes.size() + DATAGRAM_FRAME_OVERHEAD;
        // With packets of 1200 bytes and 41 bytes of packet overhead, a frame may take 1159 bytes,
        // which leaves 1156 for the payload. The server's parameters are known only after its
        // handshake messages, so this is for use after Connected.
        if (frame_size > ngtcp2_conn_get_remote_transport_params(conn())->max_datagram_frame_size ||
            frame_size > ngtcp2_conn_get_path_max_tx_udp_payload_size(conn()) - PACKET_OVERHEAD) {
            return net_failure(Kind::SendDatagram, "larger than the server or the path allows");
        }
        // An accepted datagram fits a packet and so is far smaller than the buffer. Dropping from
        // the front therefore stops before it reaches the new one.
        queued_datagram_bytes_ += bytes.size();
        datagrams_.push_back(std::move(bytes));
        while (queued_datagram_bytes_ > DATAGRAM_BUFFER) pop_datagram();
        return {};
    }

    void close(std::string_view reason) override {
        if (state_ != State::Open) return;
        // close_ keeps a pointer to the reason, not its text. The caller's view may be gone when
        // next_packet writes the close, so this member holds the text until then.
        close_reason_ = reason;
        ngtcp2_ccerr_set_application_error(&close_, 0, bytes_of(close_reason_).data(), close_reason_.size());
        state_ = State::Closing;
    }

    bool is_closed() const override { return state_ == State::Closed; }

private:
    // Moves only forwards. Closing means that a close packet is still owed; Closed means that
    // nothing more is sent, and errors after which no one would read a close lead there directly.
    enum class State { Open, Closing, Closed };
    // Our sending half. finish makes it EndDue, the packet with the end makes it EndSent, and an
    // acknowledgement of no bytes makes it EndAcknowledged. Refused is final, and is_finished is
    // then true.
    enum class Half { Open, EndDue, EndSent, EndAcknowledged, Refused };

    static constexpr i64 NO_STREAM = -1;

    ngtcp2_conn* conn() const { return conn_.get(); }

    u64 bytes_in_flight() const {
        ngtcp2_conn_info statistics;
        ngtcp2_conn_get_conn_info(conn(), &statistics);
        return statistics.bytes_in_flight;
    }

    void open_stream() {
        if (!tls_->agreed_on_alpn()) {
            abandon("the server named no application protocol");
        } else if (ngtcp2_conn_open_bidi_stream(conn(), &stream_, nullptr) != 0) {
            abandon("the server allows no stream");
        } else {
            events_.emplace_back(quic_event::Connected{});
        }
    }

    /// Stream and datagrams take turns, so that neither starves the other on a congested path.
    ngtcp2_ssize write_packet(ngtcp2_tstamp now) {
        if (datagrams_.empty()) return write_stream(now);
        // Flipped on every call that finds a datagram, so with both kinds waiting the packets
        // alternate. The other kind is tried only when the first wrote nothing; a packet or an
        // error is returned at once.
        datagram_first_ = !datagram_first_;
        const ngtcp2_ssize size = datagram_first_ ? write_datagram(now) : write_stream(now);
        if (size != 0) return size;
        return datagram_first_ ? write_stream(now) : write_datagram(now);
    }

    /// ngtcp2 0.12 runs no probe timer for packets that hold only datagrams. If an outage lets those fill the
    /// congestion window, nothing is ever sent again. So once enough is in flight to fill even the smallest window,
    /// each takes along a frame that has to be delivered; permission for one more stream is the harmless one.
    void insure_against_outage(size_t datagram_size) {
        // With 900 bytes in flight, a datagram of 400 makes 1300, more than 1200, and takes the
        // extra frame along. When the window is full no datagram can leave, and each further try
        // would raise the stream limit for nothing.
        const bool window_at_risk = bytes_in_flight() + datagram_size > NGTCP2_MAX_UDP_PAYLOAD_SIZE;
        if (window_at_risk && ngtcp2_conn_get_cwnd_left(conn()) > 0) ngtcp2_conn_extend_max_streams_uni(conn(), 1);
    }

    ngtcp2_ssize write_datagram(ngtcp2_tstamp now) {
        insure_against_outage(datagrams_.front().size());
        const ngtcp2_vec data{datagrams_.front().data(), datagrams_.front().size()};
        int accepted = 0;
        const ngtcp2_ssize size = ngtcp2_conn_writev_datagram(conn(), nullptr, nullptr, packet_.data(), packet_.size(),
                                                              &accepted, 0, 0, &data, data.len > 0, now);
        // A packet can fill up with other frames, such as acknowledgements, before the datagram
        // fits. It then stays at the front for the next packet, although size is positive.
        if (accepted) pop_datagram();
        return size;
    }

    void pop_datagram() {
        queued_datagram_bytes_ -= datagrams_.front().size();
        datagrams_.pop_front();
    }

    /// Without stream data to send, this still writes handshake messages, acknowledgements and retransmissions.
    ngtcp2_ssize write_stream(ngtcp2_tstamp now) {
        const ByteView unsent = outgoing_.unsent();
        // The end waits until every byte is sent and then goes out without data. That makes its
        // acknowledgement recognisable in on_acknowledged as one of size 0.
        const bool end = our_half_ == Half::EndDue && outgoing_.all_sent();
        if (our_half_ != Half::Refused && (end || !unsent.empty())) {
            const ngtcp2_vec data{const_cast<u8*>(unsent.data()), unsent.size()};
            ngtcp2_ssize taken = -1;
            const ngtcp2_ssize size =
                ngtcp2_conn_writev_stream(conn(), nullptr, nullptr, packet_.data(), packet_.size(), &taken,
                                          end ? NGTCP2_WRITE_STREAM_FLAG_FIN : 0, stream_, &data, !end, now);
            // taken is -1 when the packet carries nothing of the stream. A 0 together with end
            // means that the end itself is in the packet, so only that value leads to EndSent.
            if (taken > 0) outgoing_.mark_sent(taken);
            if (taken == 0 && end) our_half_ = Half::EndSent;
            // These two errors end the stream, not the connection, and being blocked by flow
            // control is no failure either. In these cases control falls through to
            // ngtcp2_conn_write_pkt, so acknowledgements still go out; if the error were returned,
            // next_packet would call fail.
            if (size == NGTCP2_ERR_STREAM_SHUT_WR || size == NGTCP2_ERR_STREAM_NOT_FOUND) {
                our_half_ = Half::Refused;
                events_.emplace_back(quic_event::StreamFailed{{Kind::Write, "the server stopped reading the stream"}});
            } else if (size != NGTCP2_ERR_STREAM_DATA_BLOCKED) {
                return size;
            }
        }
        return ngtcp2_conn_write_pkt(conn(), nullptr, nullptr, packet_.data(), packet_.size(), now);
    }

    void abandon(std::string reason) {
        close({});
        events_.emplace_back(quic_event::Lost{{Kind::Connection, std::move(reason)}});
    }

    void fail(int error) {
        events_.emplace_back(quic_event::Lost{{Kind::Connection, describe(error)}});
        // After these errors a close packet would be pointless: the server has closed already, has
        // been silent too long or shares no version with us, or ngtcp2 wants the connection
        // dropped without a word. Any other error owes the server a close, with a code derived
        // from the TLS alert or the library error.
        const bool nobody_listens = error == NGTCP2_ERR_DRAINING || error == NGTCP2_ERR_IDLE_CLOSE ||
                                    error == NGTCP2_ERR_HANDSHAKE_TIMEOUT || error == NGTCP2_ERR_DROP_CONN ||
                                    error == NGTCP2_ERR_RECV_VERSION_NEGOTIATION;
        state_ = nobody_listens ? State::Closed : State::Closing;
        if (error == NGTCP2_ERR_CRYPTO) {
            ngtcp2_ccerr_set_tls_alert(&close_, ngtcp2_conn_get_tls_alert(conn()), nullptr, 0);
        } else {
            ngtcp2_ccerr_set_liberr(&close_, error, nullptr, 0);
        }
    }

    std::string describe(int error) const {
        switch (error) {
            case NGTCP2_ERR_IDLE_CLOSE:
            case NGTCP2_ERR_HANDSHAKE_TIMEOUT: return "timed out waiting for the server";
            case NGTCP2_ERR_RECV_VERSION_NEGOTIATION: return "the server does not speak QUIC version 1";
            case NGTCP2_ERR_CRYPTO: return tls_->describe_failure(ngtcp2_conn_get_tls_alert(conn()));
            case NGTCP2_ERR_DRAINING: return describe_server_close(*ngtcp2_conn_get_ccerr(conn()));
            default: return fmt::format("the QUIC exchange with the server broke down ({})", ngtcp2_strerror(error));
        }
    }

    /// Runs the body of a callback. No exception may unwind through ngtcp2.
    static int in_callback(void* user_data, auto body) {
        try {
            body(*static_cast<Ngtcp2Client*>(user_data));
            return 0;
        } catch (const std::exception&) {
            return NGTCP2_ERR_CALLBACK_FAILURE;
        }
    }

    /// Streams that the server opens are ignored.
    static int on_stream_data(ngtcp2_conn* conn, u32 flags, i64 stream, u64, const u8* data, size_t size,
                              void* user_data, void*) {
        return in_callback(user_data, [&](Ngtcp2Client& self) {
            if (stream != self.stream_) return;
            // Copied, because ngtcp2's buffer is valid only during the callback. The end is queued
            // after the data of the same call, so the reader sees all bytes first.
            self.events_.emplace_back(quic_event::StreamData{{data, data + size}});
            if (flags & NGTCP2_STREAM_DATA_FLAG_FIN) self.events_.emplace_back(quic_event::StreamEnd{});
            // Gives the server back the credit for bytes that we have taken over. Without it the
            // stream would stop for good after 1,250,000 bytes.
            if (ngtcp2_conn_extend_max_stream_offset(conn, stream, size) != 0) throw std::bad_alloc();
        });
    }

    static int on_stream_reset(ngtcp2_conn*, i64 stream, u64, u64 code, void* user_data, void*) {
        return in_callback(user_data, [&](Ngtcp2Client& self) {
            if (stream != self.stream_) return;
            self.events_.emplace_back(
                quic_event::StreamFailed{{Kind::Read, fmt::format("the server reset the stream (code {})", code)}});
        });
    }

    /// The end of the stream is first sent in a frame of its own, whose acknowledgement covers no bytes.
    static int on_acknowledged(ngtcp2_conn*, i64, u64, u64 size, void* user_data, void*) {
        return in_callback(user_data, [&](Ngtcp2Client& self) {
            // ngtcp2 reports acknowledged bytes in order and without gaps, so a count is enough to
            // move the queue on. After 500 bytes and an end it can call with 500 and then with 0.
            self.outgoing_.mark_acknowledged(size);
            if (size == 0 && self.our_half_ == Half::EndSent) self.our_half_ = Half::EndAcknowledged;
        });
    }

    /// Nothing may come before `Connected`.
    static int on_datagram(ngtcp2_conn*, u32, const u8* data, size_t size, void* user_data) {
        return in_callback(user_data, [&](Ngtcp2Client& self) {
            if (self.stream_ != NO_STREAM) self.events_.emplace_back(quic_event::Datagram{{data, data + size}});
        });
    }

    static ngtcp2_callbacks client_callbacks() {
        return {
            .client_initial = ngtcp2_crypto_client_initial_cb,
            .recv_crypto_data = on_tls_data,
            .encrypt = ngtcp2_crypto_encrypt_cb,
            .decrypt = ngtcp2_crypto_decrypt_cb,
            .hp_mask = ngtcp2_crypto_hp_mask_cb,
            .recv_stream_data = on_stream_data,
            .acked_stream_data_offset = on_acknowledged,
            .recv_retry = ngtcp2_crypto_recv_retry_cb,
            .rand = [](u8* bytes, size_t size, const ngtcp2_rand_ctx*) { std::ignore = fill_random({bytes, size}); },
            .get_new_connection_id = on_new_connection_id,
            .update_key = ngtcp2_crypto_update_key_cb,
            .stream_reset = on_stream_reset,
            .delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb,
            .delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb,
            .recv_datagram = on_datagram,
            .get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb,
            .version_negotiation = ngtcp2_crypto_version_negotiation_cb,
        };
    }

    Address local_;
    std::unique_ptr<TlsSession> tls_;
    ngtcp2_crypto_conn_ref conn_ref_{
        [](ngtcp2_crypto_conn_ref* ref) { return static_cast<Ngtcp2Client*>(ref->user_data)->conn(); }, this};
    // Declared after tls_ and conn_ref_ and so destroyed before them, while the TLS session that
    // it refers to still exists.
    Handle<ngtcp2_conn, ngtcp2_conn_del> conn_;

    State state_ = State::Open;
    ngtcp2_ccerr close_{};
    std::string close_reason_;

    i64 stream_ = NO_STREAM;
    Half our_half_ = Half::Open;
    SendQueue outgoing_{SEND_WINDOW};

    std::deque<Bytes> datagrams_;
    size_t queued_datagram_bytes_ = 0;
    bool datagram_first_ = false;

    std::vector<QuicEvent> events_;
    std::array<u8, MAX_PACKET_SIZE> packet_;
};

}  // namespace

// Fails only for local reasons, such as TLS setup or missing random numbers. Nothing is sent yet:
// the first packet comes from next_packet, and a server that cannot be reached is reported later
// as Lost.
NetResult<std::unique_ptr<Quic>> Quic::start(const Address& local, const Destination& server, Instant now) {
    auto tls = TlsSession::create(server.pin, server.alpn);
    if (!tls) return failure(tls.error());
    auto client = std::make_unique<Ngtcp2Client>(local, std::move(*tls));
    if (const auto connecting = client->connect(server.address, now); !connecting) return failure(connecting.error());
    return client;
}

}  // namespace zav::net
