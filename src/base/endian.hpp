/*
 * Reads integers from little-endian bytes and appends integers or byte runs to a buffer.
 */
#pragma once

#include <bit>
#include <concepts>
#include <cstring>

#include "base/types.hpp"

namespace zav {

static_assert(std::endian::native == std::endian::little, "numbers are copied to and from the wire as they are");

/// `bytes` needs no alignment, and must hold a whole `T`.
template <std::integral T>
T load_little_endian(const u8* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void append_little_endian(Bytes& out, std::integral auto value) {
    // Lowest byte first: a u16 of 0x1234 appends 0x34, then 0x12.
    for (size_t i = 0; i < sizeof value; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

inline void append(Bytes& out, ByteView bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace zav
