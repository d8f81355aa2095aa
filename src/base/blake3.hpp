/*
 * Declares the BLAKE3 hash, a digest of 32 bytes.
 */
#pragma once

#include <array>

#include "base/types.hpp"

namespace zav {

using Digest = std::array<u8, 32>;

Digest blake3(ByteView bytes);

}  // namespace zav
