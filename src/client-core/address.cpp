/*
 * Turns "host:port" into a network address: it splits the text, parses the port and only then
 * looks up the host, so malformed text fails without a lookup.
 */
#include "client-core/address.hpp"

#include <asio/io_context.hpp>
#include <fmt/format.h>

#include "base/parse.hpp"

namespace zav::core {

Result<net::Address> resolve_addr(std::string_view text) {
    // The last colon, because an IPv6 host has colons of its own. Without one, `host` is the whole
    // text and the check below refuses it.
    const size_t colon = text.rfind(':');
    std::string_view host = text.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (colon == text.npos || host.empty()) return failure("invalid socket address: expected host:port");
    const std::optional<u16> port = parse_unsigned<u16>(text.substr(colon + 1));
    if (!port) return failure("invalid port value");

    // The resolver needs a context to be constructed, but this blocking lookup never runs it.
    asio::io_context unused;
    std::error_code error;
    const auto found = asio::ip::udp::resolver(unused).resolve(host, "", asio::ip::resolver_base::flags{}, error);
    if (error) return failure("failed to look up the address: " + error.message());
    if (found.empty()) return failure(fmt::format("adres çözülemedi: {}", text));
    return net::Address(found.begin()->endpoint().address(), *port);
}

}  // namespace zav::core
