/*
 * Turns commands into QUIC traffic and QUIC events into typed session events. connect_session
 * makes the session and dials; when the connection is up, the session sends its hello and answers
 * the promise with a handle. Commands given to the handle are posted to the session, which it
 * holds only weakly. Received messages and datagrams are decoded and sent to the events_ channel
 * that the handle shares. Every end, whichever side causes it, passes through report_end, and
 * ended_ then stops later commands, events and pings.
 */
#include "net/session.hpp"

#include "base/match.hpp"
#include "net/connection.hpp"
#include "net/framing.hpp"
#include "net/time_sync.hpp"
#include "protocol/codec.hpp"
#include "protocol/expedition.hpp"
#include "protocol/hub.hpp"

namespace zav::net {

constexpr std::chrono::seconds PING_INTERVAL{1};

/// Gives a connection's bytes their meaning: messages in frames, and inputs, snapshots, pings and voice in datagrams.
template <class Protocol>
class Session final : public Connection {
public:
    using ClientMessage = typename Protocol::ClientMessage;
    using ServerMessage = typename Protocol::ServerMessage;
    using Answer = std::promise<Result<SessionHandle<Protocol>>>;

    Session(asio::io_context& io, Answer answer, protocol::Hello hello, u32 tick_rate)
        : Connection(io), opening_(Opening{std::move(answer), std::move(hello)}), time_sync_(tick_rate) {}

    void obey(const SessionCommand<Protocol>& command) {
        if (ended_) return;
        match(
            command, [&](const protocol::InputRecord& input) { send_input(input); },
            [&](const ClientMessage& message) { send_message(message); },
            [&](const protocol::VoicePacket& packet) { send_datagram(packet); },
            [&](Close) { end("client kapattı", "client ayrildi"); });
    }

private:
    /// What is needed only until the handshake has an outcome.
    struct Opening {
        Answer answer;
        protocol::Hello hello;
    };

    void handle(const QuicEvent& event) override {
        // More events can follow the one that ended the session. They are dropped here, since a
        // second report_end would answer the promise twice or send Closed twice.
        if (ended_) return;
        match(
            event, [&](quic_event::Connected) { open(); },
            [&](const quic_event::StreamData& data) { read_messages(data.bytes); },
            [&](quic_event::StreamEnd) {
                const NetResult<void> clean = frames_.finish();
                end(clean ? "sunucu kanalı kapattı" : clean.error().display());
            },
            [&](const quic_event::StreamFailed& failed) { end(failed.error.display()); },
            [&](const quic_event::Datagram& datagram) { read_datagram(datagram.bytes); },
            [&](const quic_event::Lost& lost) { report_end(opening_ ? lost.error.display() : "bağlantı kapandı"); });
    }

    void open() {
        send_message(opening_->hello);
        // A hello too long for a frame has already failed the promise through end, and a promise
        // can be answered only once.
        if (ended_) return;
        const auto self = std::static_pointer_cast<Session>(shared_from_this());
        opening_->answer.set_value(SessionHandle<Protocol>(self, events_));
        // From here on report_end sends Closed to events_ instead of answering the promise.
        opening_.reset();
        started_ = Clock::now();
        ping_at(started_);
    }

    /// Ends a session whose connection is still up.
    void end(std::string reason, std::string_view farewell = {}) {
        report_end(std::move(reason));
        close_gracefully(farewell);
    }

    void report_end(std::string reason) {
        ended_ = true;
        ping_timer_.cancel();
        if (opening_) {
            opening_->answer.set_value(failure(std::move(reason)));
        } else {
            events_->send(protocol::Closed{std::move(reason)});
        }
    }

    void read_messages(ByteView piece) {
        frames_.push(piece);
        // One piece can complete several frames or none, so frames are taken until no whole one is
        // left. A length over the limit ends the session, because the start of the next frame is
        // then unknown.
        while (true) {
            const NetResult<std::optional<ByteView>> frame = frames_.read_frame();
            if (!frame) return end(frame.error().display());
            if (!*frame) return;
            std::optional<ServerMessage> message = protocol::decode<ServerMessage>(**frame);
            if (!message) return end(NetError::undecodable().display());
            if (const auto* welcome = std::get_if<typename Protocol::Welcome>(&*message)) {
                time_sync_.set_tick_rate(welcome->tick_hz);
            }
            events_->send(std::move(*message));
        }
    }

    void read_datagram(ByteView bytes) {
        std::optional<protocol::ServerDatagram> datagram = protocol::decode<protocol::ServerDatagram>(bytes);
        // Unlike a message in the stream, a datagram stands alone, so a bad one is dropped and the
        // session goes on.
        if (!datagram) return;
        match(
            *datagram,
            [&](protocol::SnapshotFragment& fragment) {
                protocol::FragmentOutcome outcome = assembler_.push_fragment(std::move(fragment));
                if (auto* applied = std::get_if<protocol::AppliedSnapshot>(&outcome)) {
                    events_->send(std::move(*applied));
                }
            },
            [&](const protocol::Pong& pong) {
                // Read once, so that the sample and the tick estimate refer to the same moment.
                const u64 now_ms = session_ms();
                time_sync_.add(pong, now_ms);
                events_->send(TimeSync{time_sync_.smoothed_rtt(), time_sync_.server_tick_at(now_ms)});
            },
            [&](protocol::RelayedVoice& voice) { events_->send(std::move(voice)); });
    }

    void send_message(const ClientMessage& message) {
        const NetResult<Bytes> frame = write_frame(protocol::encode(message));
        if (!frame) return end(frame.error().display());
        quic().write(*frame);
    }

    /// One that is refused is no worse than one that is lost.
    void send_datagram(const protocol::ClientDatagram& datagram) {
        std::ignore = quic().send_datagram(protocol::encode(datagram));
    }

    void send_input(const protocol::InputRecord& input) {
        // Each datagram repeats the latest inputs, so the next one makes up for one that is lost.
        // When the window is full, the oldest input, at the back, gives way to the new one at the
        // front.
        if (recent_inputs_.size() == protocol::INPUT_WINDOW) recent_inputs_.pop_back();
        recent_inputs_.insert(recent_inputs_.begin(), input);
        send_datagram(protocol::Input{assembler_.last_tick(), recent_inputs_});
    }

    // The next time counts from due, not from when the timer fired, so delays do not add up: if a
    // ping due at 5 s runs at 5.2 s, the next is still due at 6 s.
    void ping_at(Instant due) {
        ping_timer_.expires_at(due);
        when_expired(ping_timer_, [this, due] {
            // Cancelling a timer cannot call back a handler that is already queued, so this may
            // still run after the end.
            if (ended_) return;
            send_datagram(protocol::Ping{session_ms()});
            ping_at(due + PING_INTERVAL);
        });
    }

    u64 session_ms() const { return std::chrono::floor<std::chrono::milliseconds>(Clock::now() - started_).count(); }

    std::optional<Opening> opening_;
    bool ended_ = false;
    std::shared_ptr<Channel<SessionEvent<Protocol>>> events_ = std::make_shared<Channel<SessionEvent<Protocol>>>();

    FrameReader frames_;
    protocol::SnapshotAssembler assembler_;
    std::vector<protocol::InputRecord> recent_inputs_;  // newest first

    Instant started_;
    TimeSyncState time_sync_;
    asio::steady_timer ping_timer_{executor()};
};

template <class Protocol>
SessionHandle<Protocol>::~SessionHandle() {
    try {
        send(Close{});
    } catch (const std::bad_alloc&) {
        // The session outlives its handle then, which is better than ending the game.
    }
}

template <class Protocol>
void SessionHandle<Protocol>::send(SessionCommand<Protocol> command) const {
    // The handle does not keep the session alive. If the session is gone, the command is dropped.
    if (const std::shared_ptr<Session<Protocol>> session = session_.lock()) {
        session->post([&target = *session, command = std::move(command)] { target.obey(command); });
    }
}

template <class Protocol>
PendingSession<Protocol> connect_session(asio::io_context& io, const Destination& server, protocol::Hello hello,
                                         u32 tick_rate) {
    typename Session<Protocol>::Answer answer;
    // Taken before the promise moves into the session, since answer is empty afterwards.
    PendingSession<Protocol> pending = answer.get_future();
    std::make_shared<Session<Protocol>>(io, std::move(answer), std::move(hello), tick_rate)->dial(server);
    return pending;
}

using protocol::Expedition;
using protocol::Hub;

// The template bodies are in this source file, so other files can link only against the protocols
// instantiated here.
template class SessionHandle<Hub>;
template class SessionHandle<Expedition>;
template PendingSession<Hub> connect_session<Hub>(asio::io_context&, const Destination&, protocol::Hello, u32);
template PendingSession<Expedition> connect_session<Expedition>(asio::io_context&, const Destination&, protocol::Hello,
                                                                u32);

}  // namespace zav::net
