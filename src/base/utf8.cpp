/*
 * Checks, decodes and encodes UTF-8. Checking and decoding both take characters off the front of
 * the text; the first stops at an error, the second puts a replacement character there and goes
 * on.
 */
#include "base/utf8.hpp"

#include <array>
#include <bit>
#include <optional>

#include "base/types.hpp"

namespace zav {
namespace {

/// By length of the sequence: the smallest character that needs it.
constexpr std::array<char32_t, 5> FIRST_OF_LENGTH = {0, 0, 0x80, 0x800, 0x10000};

/// Removes one character from the front of `text`, or one byte if no character starts there.
std::optional<char32_t> take_character(std::string_view& text) {
    const auto lead = static_cast<u8>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    // The leading one bits give the length: 0xC3 starts a sequence of 2. A stray continuation byte
    // counts 1 and is refused.
    const size_t length = std::countl_one(lead);
    if (length < 2 || length > 4 || text.size() < length - 1) return std::nullopt;
    char32_t character = lead & (0x7F >> length);
    // These bytes leave `text` only once the whole sequence has proved valid, so after an error
    // just the lead byte is gone.
    for (const char byte : text.substr(0, length - 1)) {
        if (!is_utf8_continuation(byte)) return std::nullopt;
        // 0xC3 0xA9 gives 3 << 6 | 0x29, which is U+00E9.
        character = character << 6 | (byte & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < FIRST_OF_LENGTH[length] || character > 0x10FFFF || surrogate) return std::nullopt;
    text.remove_prefix(length - 1);
    return character;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    u8 all_bits = 0;  // most texts are ASCII, and this loop vectorises
    for (const u8 byte : bytes_of(text)) all_bits |= byte;
    if (all_bits < 0x80) return true;

    while (!text.empty()) {
        if (!take_character(text)) return false;
    }
    return true;
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        const std::optional<char32_t> character = take_character(text);
        while (!character && !text.empty() && is_utf8_continuation(text.front())) text.remove_prefix(1);
        characters += character.value_or(U'\uFFFD');
    }
    return characters;
}

std::string encode_utf8(char32_t character) {
    // The search ends at 1 at the latest, since the entry for that length is 0.
    size_t length = 4;
    while (character < FIRST_OF_LENGTH[length]) --length;
    std::string text(length, '\0');
    for (size_t i = length - 1; i > 0; --i, character >>= 6) text[i] = static_cast<char>(0x80 | (character & 0x3F));
    // The loop has left only the lead byte's bits in `character`. For length 2, the low byte of
    // 0xFF00 >> 2 is 0xC0, and with 3 it makes 0xC3.
    text[0] = static_cast<char>(length == 1 ? character : 0xFF00 >> length | character);
    return text;
}

}  // namespace zav
