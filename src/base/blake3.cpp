/*
 * Hashes a run of bytes with the BLAKE3 library, whose finalize call fills the whole digest.
 */
#include "base/blake3.hpp"

#include <blake3.h>

namespace zav {

Digest blake3(ByteView bytes) {
    blake3_hasher hasher;
    blake3_hasher_init(&hasher);
    blake3_hasher_update(&hasher, bytes.data(), bytes.size());
    Digest digest;
    blake3_hasher_finalize(&hasher, digest.data(), digest.size());
    return digest;
}

}  // namespace zav
