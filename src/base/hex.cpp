/*
 * Writes bytes as hexadecimal text and parses a single byte from it.
 */
#include "base/hex.hpp"

#include "base/parse.hpp"

namespace zav {

std::string to_hex(ByteView bytes) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const u8 byte : bytes) {
        // The high half comes first: 0xA7 gives "a7".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

std::optional<u8> parse_hex_byte(std::string_view digits) {
    // "100" is 256 and gives none.
    return parse_unsigned<u8>(digits, 16);
}

}  // namespace zav
