#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "protocol/expedition.hpp"
#include "worldgen/chunk.hpp"

// A pack is the file of one chunk:
//
//     "ZVP1" | u16 header length | ChunkHeader | 24-byte nonce | sealed(u32 size limit | LZ4 block(ChunkData))
//
// The seal is XChaCha20-Poly1305, and covers the magic and the clear header as associated data.

namespace zav::worldgen {

constexpr std::string_view PACK_MAGIC = "ZVP1";

/// The limit for a pack's body, and for whoever reads or downloads the file. A real one is a thousandth of this.
constexpr size_t MAX_PACK_SIZE = 16 << 20;

enum class PackError { Format, Decrypt, Decode };

std::string_view display(PackError error);

/// The chunk that comes back has exactly HEIGHT_COUNT heights.
Result<ChunkData, PackError> decode_pack(ByteView pack, const protocol::PackKey& key);

/// A pack is named for its BLAKE3 hash, so the name also proves the content.
std::string pack_name(ByteView pack);

/// Whether `pack_name` could ever give this text.
bool is_pack_name(std::string_view text);

}  // namespace zav::worldgen
