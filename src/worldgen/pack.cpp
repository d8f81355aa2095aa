/*
 * Turns the bytes of a pack into a chunk in stages, each run only if the one before succeeded: cut
 * the layout, authenticate and decrypt, then decompress and decode. `decode_pack` reports the
 * stage that failed and finally holds the clear header against the sealed one. The views in a
 * `Layout` point into the caller's pack, which has to outlive them. Names are separate from all
 * this: they come from a hash of the whole file and need no key.
 */
#include "worldgen/pack.hpp"

#include <lz4.h>
#include <sodium.h>

#include <memory>

#include "base/blake3.hpp"
#include "base/endian.hpp"
#include "base/hex.hpp"
#include "protocol/columns.hpp"
#include "worldgen/terrain.hpp"

namespace zav::worldgen {
namespace {

constexpr size_t NONCE_SIZE = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;

struct Layout {
    ByteView header;
    ByteView nonce;
    ByteView sealed;
};

std::optional<Layout> split(ByteView pack) {
    constexpr size_t HEADER_START = PACK_MAGIC.size() + sizeof(u16);
    if (pack.size() < HEADER_START || !text_of(pack).starts_with(PACK_MAGIC)) return std::nullopt;
    const size_t header_size = load_little_endian<u16>(&pack[PACK_MAGIC.size()]);
    const ByteView rest = pack.subspan(HEADER_START);
    // Makes the cuts below valid. The sealed part may still come out empty, which `unseal`
    // refuses.
    if (rest.size() < header_size + NONCE_SIZE) return std::nullopt;
    return Layout{rest.first(header_size), rest.subspan(header_size, NONCE_SIZE),
                  rest.subspan(header_size + NONCE_SIZE)};
}

/// The key is used where it is, so there is no copy of it to wipe.
std::optional<Bytes> unseal(const Layout& pack, const protocol::PackKey& key) {
    // Runs once, on the first call. `sodium_init` gives 1 if the library was ready already, so
    // only a negative result is a failure.
    static const bool sodium_ready = sodium_init() >= 0;
    // A shorter input would make the unsigned subtraction below wrap around to a huge size.
    if (!sodium_ready || pack.sealed.size() < TAG_SIZE) return std::nullopt;

    // The magic, then the header, without the length that stands between them in the file. The tag
    // only matches if sealing used the same bytes in the same order.
    Bytes associated(PACK_MAGIC.begin(), PACK_MAGIC.end());
    append(associated, pack.header);
    Bytes plain(pack.sealed.size() - TAG_SIZE);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, pack.sealed.data(),
                                                   pack.sealed.size(), associated.data(), associated.size(),
                                                   pack.nonce.data(), key.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

std::optional<ChunkData> decode_body(ByteView plain) {
    // The upper limit also keeps the block's size within the `int` that LZ4 takes.
    if (plain.size() <= sizeof(u32) || plain.size() > LZ4_MAX_INPUT_SIZE) return std::nullopt;
    const auto size_limit = load_little_endian<u32>(plain.data());
    // Checked before the allocation, whose size the pack itself names.
    if (size_limit > MAX_PACK_SIZE) return std::nullopt;

    const std::string_view block = text_of(plain.subspan(sizeof(u32)));
    const auto body = std::make_unique_for_overwrite<char[]>(size_limit);
    // The limit is only the capacity; the result is the true size, or negative if the block is
    // malformed or doesn't fit. Just that many bytes of the uninitialised buffer are read
    // afterwards.
    const int size =
        LZ4_decompress_safe(block.data(), body.get(), static_cast<int>(block.size()), static_cast<int>(size_limit));
    if (size < 0) return std::nullopt;
    return protocol::decode<ChunkData>(bytes_of({body.get(), static_cast<size_t>(size)}));
}

}  // namespace

std::string_view display(PackError error) {
    switch (error) {
        case PackError::Format: return "paket biçimi geçersiz";
        case PackError::Decrypt: return "paket şifresi çözülemedi (yanlış anahtar ya da bozuk veri)";
        case PackError::Decode: break;
    }
    return "paket kod çözme hatası";
}

Result<ChunkData, PackError> decode_pack(ByteView pack, const protocol::PackKey& key) {
    const std::optional<Layout> layout = split(pack);
    if (!layout) return failure(PackError::Format);
    const std::optional<Bytes> plain = unseal(*layout, key);
    if (!plain) return failure(PackError::Decrypt);
    std::optional<ChunkData> chunk = decode_body(*plain);
    // `sample_height` indexes the heights without checking their number, so it is settled here.
    if (!chunk || chunk->heights.size() != HEIGHT_COUNT) return failure(PackError::Decode);
    if (protocol::decode<ChunkHeader>(layout->header) != chunk->header) return failure(PackError::Format);
    return std::move(*chunk);
}

std::string pack_name(ByteView pack) {
    return to_hex(blake3(pack));
}

// Lower case only: the same digest in capitals is refused.
bool is_pack_name(std::string_view text) {
    return text.size() == 2 * sizeof(Digest) && text.find_first_not_of("0123456789abcdef") == text.npos;
}

}  // namespace zav::worldgen
