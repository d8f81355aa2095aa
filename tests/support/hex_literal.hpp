#pragma once

#include "base/hex.hpp"

namespace zav::test {

/// "04 d2 | 04" as bytes. Blanks and bars are for the reader.
inline Bytes hex(std::string_view text) {
    Bytes bytes;
    for (size_t at = 0; (at = text.find_first_not_of(" |", at)) != text.npos; at += 2) {
        bytes.push_back(parse_hex_byte(text.substr(at, 2)).value());
    }
    return bytes;
}

}  // namespace zav::test
