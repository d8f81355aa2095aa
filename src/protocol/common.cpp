/*
 * Turns protocol values into text: ids into their dashed form, and reasons for rejection into
 * Turkish messages for the player.
 */
#include "protocol/common.hpp"

#include "base/hex.hpp"
#include "base/match.hpp"

namespace zav::protocol {

std::string uuid_text(const Uuid& id) {
    std::string text = to_hex(id);
    // Positions count the dashes already inserted, so they must ascend: the second dash follows 12
    // digits and one dash, hence 13.
    for (const size_t position : {8, 13, 18, 23}) text.insert(position, 1, '-');
    return text;
}

std::string display(const RejectReason& reason) {
    using namespace reject_reason;
    using std::string;
    // The explicit return types make the literals strings, like the result of the last handler,
    // which passes on the server's own text.
    return match(
        reason, [](const UpdateRequired&) -> string { return "güncelleme gerekli"; },
        [](const InvalidTicket&) -> string { return "geçersiz bilet"; },
        [](const TicketExpired&) -> string { return "biletin süresi doldu"; },
        [](const WrongServer&) -> string { return "bilet bu sunucu için değil"; },
        [](const ServerFull&) -> string { return "sunucu dolu"; },
        [](const ExpeditionNotFound&) -> string { return "sefer bulunamadı"; },
        [](const ExpeditionEnded&) -> string { return "sefer sona erdi"; },
        [](const Other& other) { return "sunucu hatası: " + other.text; });
}

}  // namespace zav::protocol
