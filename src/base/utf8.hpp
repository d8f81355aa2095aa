#pragma once

#include <string>
#include <string_view>

namespace zav {

/// False for overlong forms, surrogates, values above U+10FFFF and cut sequences.
bool is_valid_utf8(std::string_view text);

/// Whether `byte` is in the middle of a character.
constexpr bool is_utf8_continuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

/// The characters of `text`. A byte that starts none becomes one U+FFFD, together with its continuation bytes.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(char32_t character);

}  // namespace zav
