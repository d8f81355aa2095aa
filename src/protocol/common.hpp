#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/blake3.hpp"
#include "base/record.hpp"

// What the hub and the expedition protocol share. In all the protocol's headers the order of a record's fields, of a
// variant's alternatives and of an enumeration's values is the wire format. Fields named `aux` or `aux_…` mean
// something to the servers only.

namespace zav::protocol {

constexpr u16 PROTOCOL_VERSION = 2;
constexpr u16 WORLDGEN_VERSION = 1;
constexpr u32 SIM_VERSION = 1;  // of the movement step

using Uuid = std::array<u8, 16>;

/// 36 characters: lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
std::string uuid_text(const Uuid& id);

/// The client's first message. The server answers with a welcome or a `Rejected`.
struct Hello {
    u16 protocol = PROTOCOL_VERSION;
    u32 content_version{};
    Digest content_hash{};
    u16 worldgen = WORLDGEN_VERSION;
    u32 sim = SIM_VERSION;
    std::string client;
    std::string ticket;
    ZAV_RECORD(Hello, protocol, content_version, content_hash, worldgen, sim, client, ticket);
};

/// The client's last message.
struct Leave {
    ZAV_RECORD(Leave);
};

namespace reject_reason {

struct UpdateRequired {
    u16 aux_a{};
    u32 aux_b{};
    u32 aux_c{};
    ZAV_RECORD(UpdateRequired, aux_a, aux_b, aux_c);
};

struct InvalidTicket {
    ZAV_RECORD(InvalidTicket);
};

struct TicketExpired {
    ZAV_RECORD(TicketExpired);
};

struct WrongServer {
    ZAV_RECORD(WrongServer);
};

struct ServerFull {
    ZAV_RECORD(ServerFull);
};

struct ExpeditionNotFound {
    ZAV_RECORD(ExpeditionNotFound);
};

struct ExpeditionEnded {
    ZAV_RECORD(ExpeditionEnded);
};

struct Other {
    std::string text;
    ZAV_RECORD(Other, text);
};

}  // namespace reject_reason

using RejectReason =
    std::variant<reject_reason::UpdateRequired, reject_reason::InvalidTicket, reject_reason::TicketExpired,
                 reject_reason::WrongServer, reject_reason::ServerFull, reject_reason::ExpeditionNotFound,
                 reject_reason::ExpeditionEnded, reject_reason::Other>;

/// What to tell the player.
std::string display(const RejectReason& reason);

struct Rejected {
    RejectReason reason;
    ZAV_RECORD(Rejected, reason);
};

/// A server's closing notice. The client reports the end of a session in the same form.
struct Closed {
    std::string reason;
    ZAV_RECORD(Closed, reason);
};

}  // namespace zav::protocol
