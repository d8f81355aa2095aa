/*
 * Tests decode_pack against packs built by the helpers in support/world. One test pins the body's
 * bytes, one checks that packs decode to the chunk they came from, and the last damages a pack at
 * each stage to show which error wins.
 */
#include "worldgen/pack.hpp"

#include <gtest/gtest.h>

#include "support/hex_literal.hpp"
#include "support/world.hpp"

namespace zav::worldgen {
namespace {

using namespace test;

Bytes with_spare_byte(Bytes bytes) {
    bytes.push_back(0);
    return bytes;
}

Bytes with_flipped_bit(Bytes bytes, size_t at) {
    bytes.at(at) ^= 1;
    return bytes;
}

TEST(Pack, BodyHasItsFieldsInWireOrder) {
    // These powers of two differ only in the last byte of their little-endian floats: 2 ends in
    // 40, 8 in 41, and so on to 2048 in 45. Two swapped fields would therefore show.
    const ChunkData chunk{{1, 2, 3, 4, 5, 6},
                          "a",
                          2,
                          8,
                          7,
                          {9},
                          {{.kind = "b", .x = 2, .z = 8, .y = 32, .rot = 128, .scale = 512, .radius = 2048}}};
    EXPECT_EQ(encode_body(chunk), hex("04 01 04 02 04 03 04 00 05 00 04 06 | 01 61 | 00000040 00000041 | 07 | 01 09 00"
                                      "| 01 | 01 62 | 00000040 00000041 00000042 00000043 00000044 00000045"));
}

TEST(Pack, DecodesAlsoBelowItsSizeLimit) {
    const ChunkData chunk = hilly_chunk({-3, 4});
    EXPECT_EQ(decode_pack(build_pack(chunk), PACK_KEY), chunk);
    // 16 << 20 is the largest limit accepted; one more is the "huge limit" case below.
    EXPECT_EQ(
        decode_pack(seal_pack(encode_header(chunk.header), compress_body(encode_body(chunk), 16 << 20)), PACK_KEY),
        chunk);
}

TEST(Pack, TheFirstFailingCheckDecidesTheError) {
    using enum PackError;
    const ChunkData chunk = hilly_chunk({0, 0});
    const Bytes header = encode_header(chunk.header);
    const Bytes body = encode_body(chunk);
    const Bytes plain = compress_body(body, body.size());
    const Bytes pack = build_pack(chunk);
    // The sealed part starts at 4 + 2 + header + 24 = 30 + header, so a cut at 29 loses the
    // nonce's last byte. Byte 3 ends the magic, and byte 7 is the header's second.
    const auto cut = [&](size_t size) { return Bytes(pack.begin(), pack.begin() + size); };
    ChunkData short_of_heights = chunk;
    short_of_heights.heights.pop_back();

    // The order shown is outer layout, decryption, body, then header. "bad body and header" breaks
    // both of the last two and must report the body's error. The header cases at the end have a
    // sound body and a valid seal, so only the header can fail them.
    const std::tuple<const char*, Bytes, PackError> cases[] = {
        {"five bytes", cut(5), Format},
        {"wrong magic", with_flipped_bit(pack, 3), Format},
        {"cut in the nonce", cut(29 + header.size()), Format},
        {"nothing sealed", cut(30 + header.size()), Decrypt},
        {"changed header", with_flipped_bit(pack, 7), Decrypt},
        {"changed tag", with_flipped_bit(pack, pack.size() - 1), Decrypt},
        {"no size limit", seal_pack(header, hex("00 01 00")), Decode},
        {"empty block", seal_pack(header, hex("00 01 00 00")), Decode},
        {"body above its limit", seal_pack(header, compress_body(body, body.size() - 1)), Decode},
        {"huge limit", seal_pack(header, compress_body(body, (16 << 20) + 1)), Decode},
        {"bad body and header", seal_pack(hex("FF"), compress_body(with_spare_byte(body), 1 << 20)), Decode},
        {"too few heights", build_pack(short_of_heights), Decode},
        {"bad header", seal_pack(with_spare_byte(header), plain), Format},
        {"another chunk's header", seal_pack(encode_header({.epoch = 7, .aux_b = 1}), plain), Format},
    };
    for (const auto& [what, bytes, error] : cases) EXPECT_EQ(decode_pack(bytes, PACK_KEY), failure(error)) << what;
    EXPECT_EQ(decode_pack(pack, {}), failure(Decrypt));
}

}  // namespace
}  // namespace zav::worldgen
