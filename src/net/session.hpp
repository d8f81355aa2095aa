#pragma once

#include <future>
#include <memory>
#include <variant>

#include "base/channel.hpp"
#include "base/result.hpp"
#include "protocol/assembler.hpp"
#include "protocol/common.hpp"

namespace asio {
class io_context;
}

// `Protocol` is `protocol::Hub` or `protocol::Expedition`.

namespace zav::net {

struct Destination;

struct Close {};

template <class Protocol>
using SessionCommand =
    std::variant<protocol::InputRecord, typename Protocol::ClientMessage, protocol::VoicePacket, Close>;

struct TimeSync {
    f64 rtt_ms;
    f64 server_tick;  // at this moment
};

/// Exactly one `Closed` comes, and it comes last.
template <class Protocol>
using SessionEvent = std::variant<typename Protocol::ServerMessage, protocol::AppliedSnapshot, TimeSync,
                                  protocol::RelayedVoice, protocol::Closed>;

template <class Protocol>
class Session;

/// The main thread's end of a running session. Nothing here waits, and dropping it closes the session.
template <class Protocol>
class SessionHandle {
public:
    using Events = Channel<SessionEvent<Protocol>>;

    SessionHandle(std::weak_ptr<Session<Protocol>> session, std::shared_ptr<Events> events)
        : session_(std::move(session)), events_(std::move(events)) {}
    SessionHandle(SessionHandle&&) noexcept = default;
    ~SessionHandle();

    /// Commands are carried out in order, and dropped once the session has ended.
    void send(SessionCommand<Protocol> command) const;

    std::vector<SessionEvent<Protocol>> drain() { return events_->drain(); }

private:
    std::weak_ptr<Session<Protocol>> session_;
    std::shared_ptr<Events> events_;
};

/// Becomes a handle, or the text of the failure. If it is dropped first, the session closes as soon as it is open.
template <class Protocol>
using PendingSession = std::future<Result<SessionHandle<Protocol>>>;

/// Connects on `io`'s threads and sends `hello` as the first frame. `tick_rate` serves until a welcome tells the
/// server's own.
template <class Protocol>
PendingSession<Protocol> connect_session(asio::io_context& io, const Destination& server, protocol::Hello hello,
                                         u32 tick_rate);

}  // namespace zav::net
