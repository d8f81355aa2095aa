#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/types.hpp"

namespace zav {

/// Two lower-case digits for each byte.
std::string to_hex(ByteView bytes);

/// The number that `digits` spell, in either case; none for anything but hexadecimal digits that fit a byte.
std::optional<u8> parse_hex_byte(std::string_view digits);

}  // namespace zav
