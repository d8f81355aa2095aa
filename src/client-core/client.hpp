#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "client-core/clock_sync.hpp"
#include "client-core/interpolation.hpp"
#include "client-core/prediction.hpp"
#include "content/database.hpp"
#include "net/session.hpp"

namespace zav::core {

constexpr std::string_view CLIENT_VERSION = "0.1.0";

using SharedContent = std::shared_ptr<const content::ContentDb>;

/// What the game hands in to join a server.
struct Invitation {
    std::string address;
    std::string fingerprint;
    std::string ticket;
};

/// What the hub's and the expedition's client share: the session, the server's clock, the snapshots and the local
/// player. A client belongs to the main thread, never waits, and is used for one session only. Dropping it closes
/// that session without a `Leave`.
template <class Protocol>
class Client {
public:
    using Welcome = typename Protocol::Welcome;

    bool is_online() const { return welcome_ && std::holds_alternative<net::SessionHandle<Protocol>>(connection_); }
    const std::optional<Welcome>& welcome() const { return welcome_; }
    const content::ContentDb& content() const { return *content_; }
    f64 server_tick(Instant now) const { return clock_.now_tick(now); }
    sim::Position correction() const { return prediction_.correction(); }
    void fade_correction(f64 delta) { prediction_.fade_correction(delta); }

    /// Says goodbye and is closed at once; no `Closed` is reported.
    void leave();

protected:
    /// Resolves the address, which may wait, and starts to connect in the background.
    static Result<net::PendingSession<Protocol>> dial(const Invitation& invitation, const content::ContentDb& content,
                                                      u32 tick_rate);

    Client(net::PendingSession<Protocol> pending, SharedContent content, u32 tick_rate);

    /// What has happened since the last call. A failure to connect comes as a `Closed`.
    std::vector<net::SessionEvent<Protocol>> drain_session();

    /// Dropped unless the session is open.
    void send(net::SessionCommand<Protocol> command) const;

    /// Closes the session and hears no more of it.
    void disconnect();

    /// Gives the input its number and sends it; false if the client is not online.
    bool send_numbered(protocol::InputRecord& input);

    void take_welcome(const Welcome& welcome, Instant now);

    /// Buffers the snapshot and finds the local player in it.
    void take_snapshot(const protocol::AppliedSnapshot& snapshot, Instant now);

    /// The entities as they were `delay_ticks` ago, but the local player at `own_position`.
    std::vector<InterpolatedEntity> interpolate(Instant now, f64 delay_ticks,
                                                std::optional<sim::Position> own_position) const;

    ClockSync clock_;
    PredictionState prediction_;
    std::optional<protocol::EntityState> own_state_;  // if it was in the last snapshot

private:
    /// Connecting, connected, or neither any more.
    using ConnectState = std::variant<net::PendingSession<Protocol>, net::SessionHandle<Protocol>, std::monostate>;

    /// Takes the outcome of connecting, if there is one yet.
    Result<void> finish_connecting();

    ConnectState connection_;
    SharedContent content_;
    SnapshotRing snapshots_;
    std::optional<Welcome> welcome_;
    u32 input_seq_ = 0;
};

}  // namespace zav::core
