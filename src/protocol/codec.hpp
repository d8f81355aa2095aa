#pragma once

#include <optional>

#include "base/types.hpp"

namespace zav::protocol {

// The packed column encoding. Both functions are compiled once, in codec.cpp, for every message of the protocol;
// for another type include columns.hpp.

template <class T>
Bytes encode(const T& value);

/// None unless `bytes` are exactly one well-formed `T`.
template <class T>
std::optional<T> decode(ByteView bytes);

}  // namespace zav::protocol
