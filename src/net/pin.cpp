#include "net/pin.hpp"

#include "base/hex.hpp"
#include "base/utf8.hpp"

namespace zav::net {
namespace {

/// All of Unicode's, since a fingerprint is often pasted from a page or a chat.
constexpr std::u32string_view WHITE_SPACE =
    U"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A"
    U"\u2028\u2029\u202F\u205F\u3000";

}  // namespace

std::optional<Pin> parse_pin(std::string_view text) {
    std::u32string digits = decode_utf8(text);
    digits.erase(digits.find_last_not_of(WHITE_SPACE) + 1);
    digits.erase(0, digits.find_first_not_of(WHITE_SPACE));

    Pin pin;
    if (digits.size() != 2 * pin.size()) return std::nullopt;
    for (size_t i = 0; i < pin.size(); ++i) {
        const std::optional<u8> byte = parse_hex_byte(encode_utf8(digits[2 * i]) + encode_utf8(digits[2 * i + 1]));
        if (!byte) return std::nullopt;
        pin[i] = *byte;
    }
    return pin;
}

}  // namespace zav::net
