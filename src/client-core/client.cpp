/*
 * Carries one session from dialling to closing, for both protocols. connection_ goes from a
 * pending future to an open session to nothing, or straight to nothing if connecting fails, and
 * never back; methods look at what it holds instead of waiting. Welcomes and snapshots that were
 * drained have to be passed to take_welcome and take_snapshot, which feed the clock, the snapshot
 * buffer and own_state_.
 */
#include "client-core/client.hpp"

#include "client-core/address.hpp"
#include "client-core/runtime.hpp"
#include "protocol/expedition.hpp"
#include "protocol/hub.hpp"

namespace zav::core {

template <class Protocol>
Result<net::PendingSession<Protocol>> Client<Protocol>::dial(const Invitation& invitation,
                                                             const content::ContentDb& content, u32 tick_rate) {
    const Result<net::Address> address = resolve_addr(invitation.address);
    if (!address) return failure(address.error());
    // Parsed before anything is dialled, so an unreadable fingerprint never leads to a connection.
    const std::optional<net::Pin> pin = net::parse_pin(invitation.fingerprint);
    if (!pin) return failure("sertifika parmak izi geçersiz");

    protocol::Hello hello{
        .content_version = content.manifest.version,
        .content_hash = content::content_hash(content),
        .client = std::string(CLIENT_VERSION),
        .ticket = invitation.ticket,
    };
    return net::connect_session<Protocol>(shared_runtime(), {*address, *pin, Protocol::ALPN}, std::move(hello),
                                          tick_rate);
}

// The clock counts from tick 0 until a welcome, a snapshot or an estimate sets it.
template <class Protocol>
Client<Protocol>::Client(net::PendingSession<Protocol> pending, SharedContent content, u32 tick_rate)
    : clock_(0, tick_rate, Clock::now()), connection_(std::move(pending)), content_(std::move(content)) {}

template <class Protocol>
Result<void> Client<Protocol>::finish_connecting() {
    auto* pending = std::get_if<net::PendingSession<Protocol>>(&connection_);
    // A wait of zero only asks whether the future is ready. Its result can be taken once, so the
    // future is replaced either way: by the session here, or by drain_session's disconnect after a
    // failure.
    if (!pending || pending->wait_for(Clock::duration::zero()) != std::future_status::ready) return {};
    try {
        Result<net::SessionHandle<Protocol>> session = pending->get();
        if (!session) return failure(session.error());
        connection_.template emplace<net::SessionHandle<Protocol>>(std::move(*session));
        return {};
    } catch (const std::future_error&) {
        return failure("bağlantı kurulamadı");
    }
}

template <class Protocol>
std::vector<net::SessionEvent<Protocol>> Client<Protocol>::drain_session() {
    // Comes first, so that a session that has just opened is drained in the same call.
    if (const Result<void> connected = finish_connecting(); !connected) {
        disconnect();
        return {protocol::Closed{connected.error()}};
    }
    auto* session = std::get_if<net::SessionHandle<Protocol>>(&connection_);
    if (!session) return {};
    std::vector<net::SessionEvent<Protocol>> events = session->drain();
    // The events are already out of the session, whose handle disconnect destroys; `session` must
    // not be used after this.
    if (!events.empty() && std::holds_alternative<protocol::Closed>(events.back())) disconnect();
    return events;
}

template <class Protocol>
void Client<Protocol>::send(net::SessionCommand<Protocol> command) const {
    if (const auto* session = std::get_if<net::SessionHandle<Protocol>>(&connection_)) {
        session->send(std::move(command));
    }
}

template <class Protocol>
void Client<Protocol>::leave() {
    send(typename Protocol::ClientMessage(protocol::Leave{}));
    disconnect();
}

template <class Protocol>
void Client<Protocol>::disconnect() {
    connection_.template emplace<std::monostate>();
}

template <class Protocol>
bool Client<Protocol>::send_numbered(protocol::InputRecord& input) {
    if (!is_online()) return false;
    // The first input gets 1, and one that can't be sent uses up no number. The caller's record is
    // changed too, so it can go on to prediction with the same number.
    input.seq = ++input_seq_;
    send(input);
    return true;
}

template <class Protocol>
void Client<Protocol>::take_welcome(const Welcome& welcome, Instant now) {
    welcome_ = welcome;
    // A new ClockSync also forgets earlier estimates, so snapshots set it again until the next
    // one.
    clock_ = ClockSync(welcome.tick, welcome.tick_hz, now);
}

template <class Protocol>
void Client<Protocol>::take_snapshot(const protocol::AppliedSnapshot& snapshot, Instant now) {
    clock_.on_snapshot(snapshot.tick, now);
    snapshots_.push(snapshot.tick, snapshot.entities);
    const protocol::EntityState* own = welcome_ ? snapshot.entities.find(welcome_->net_id) : nullptr;
    // Cleared when the player is not in the snapshot, so that no old position lingers.
    own_state_ = own ? std::optional(*own) : std::nullopt;
}

template <class Protocol>
std::vector<InterpolatedEntity> Client<Protocol>::interpolate(Instant now, f64 delay_ticks,
                                                              std::optional<sim::Position> own_position) const {
    // At tick 100.5 with a delay of 3, this asks for tick 97.5.
    std::vector<InterpolatedEntity> entities = snapshots_.interpolate_at(server_tick(now) - delay_ticks);
    if (welcome_ && own_position) {
        const auto own = std::ranges::find(entities, welcome_->net_id, &InterpolatedEntity::id);
        if (own != entities.end()) own->position = *own_position;
    }
    return entities;
}

// The template's bodies are visible only in this file, so each protocol in use has to be
// instantiated here.
template class Client<protocol::Hub>;
template class Client<protocol::Expedition>;

}  // namespace zav::core
