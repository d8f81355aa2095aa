/*
 * Serializes the whole database into one string before hashing its bytes.
 */
#include "content/database.hpp"

#include "content/json.hpp"

namespace zav::content {

Digest content_hash(const ContentDb& db) {
    return blake3(bytes_of(canonical_json(db)));
}

}  // namespace zav::content
