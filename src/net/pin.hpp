#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/types.hpp"

namespace zav::net {

/// The SHA-256 digest of a server's certificate in DER form: the only reason to trust that server.
using Pin = std::array<u8, 32>;

/// Takes 64 hexadecimal digits of either case, with any white space around them.
std::optional<Pin> parse_pin(std::string_view text);

}  // namespace zav::net
