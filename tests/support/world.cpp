/*
 * Makes repeatable game data for tests: content, terrain, sealed packs and snapshots. Terrain
 * builds up from make_chunk through hilly_chunk to hilly_region. A pack passes through
 * encode_body, compress_body and seal_pack, which build_pack chains together. Random values come
 * from generators seeded by the arguments, so equal arguments give equal results.
 */
#include "support/world.hpp"

#include <lz4.h>
#include <sodium.h>

#include <random>

#include "content/embedded.hpp"
#include "content/loader.hpp"
#include "protocol/columns.hpp"

namespace zav::test {

using content::ContentDb;
using worldgen::ChunkData;

ContentDb load_shipped_content() {
    auto db = content::load_content(content::embedded_file);
    if (!db) throw std::runtime_error(db.error().display());
    return std::move(*db);
}

const std::shared_ptr<const ContentDb>& shipped_content() {
    // Loaded on the first call and then shared. If loading throws, the next call tries again.
    static const auto db = std::make_shared<const ContentDb>(load_shipped_content());
    return db;
}

const std::shared_ptr<const ContentDb>& test_content() {
    static const auto db = [] {
        // A second load of its own, so the changes below do not reach shipped_content.
        ContentDb own = load_shipped_content();
        own.balance.expedition.tick_hz = 30;
        // Replaces the whole struct: a field not listed here gets its default, not its shipped
        // value.
        own.balance.movement = {
            .walk_speed = 3.4F,
            .sprint_speed = 5.6F,
            .climb_speed = 1.3F,
            .carry_slow_per_kg = 0.02F,
            .min_speed_mult = 0.45F,
            .sprint_max_load_kg = 18,
            .carrying_player_mult = 0.6F,
            .max_walk_slope_deg = 38,
            .max_climb_slope_deg = 62,
        };
        return std::make_shared<const ContentDb>(std::move(own));
    }();
    return db;
}

ChunkData make_chunk(sim::ChunkCoord coord, const std::function<int(int x, int z)>& sample) {
    ChunkData chunk{.header = {coord.cx, coord.cz, 7}, .biome = "kiyi", .fog = 0.5F, .moth = 0.25F};
    // Both ends are included, giving 65 * 65 = 4225 samples, row by row with x running fastest.
    for (int z = 0; z <= 64; ++z) {
        for (int x = 0; x <= 64; ++x) chunk.heights.push_back(static_cast<u16>(sample(x, z)));
    }
    return chunk;
}

ChunkData hilly_chunk(sim::ChunkCoord coord) {
    // A triangle wave: for period 90 it is 45 at 0, 0 at 45 and 45 again at 90. The inner abs
    // keeps the remainder from going negative west and north of the origin.
    const auto ridge = [](int metres, int period) { return std::abs(std::abs(metres) % period - period / 2); };
    ChunkData chunk = make_chunk(coord, [&](int x, int z) {
        // World coordinates make neighbours agree on their border: x = 64 in chunk 0 and x = 0 in
        // chunk 1 are both 64. Heights lie between 2100 and 2100 + 225 + 140 + 2 = 2467, well
        // within u16.
        const int east = coord.cx * 64 + x;
        const int south = coord.cz * 64 + z;
        return 2100 + 5 * ridge(east, 90) + 4 * ridge(south + east / 3, 70) + ridge(east * south, 4);
    });
    // Chunk (-3, 4) gets the seed 997004; the million keeps seeds positive for moderately negative
    // coordinates.
    std::minstd_rand random(static_cast<u32>(1'000'000 + coord.cx * 1000 + coord.cz));
    // Sixteenths are exact in a float, so they survive encoding unchanged. A range of 1024 gives 0
    // to 63.9375, which stays inside the chunk.
    const auto sixteenths = [&](u32 range) { return static_cast<f32>(random() % range) / 16; };
    for (int i = 0; i < 60; ++i) {
        // A braced list is evaluated from left to right, which fixes the order of the random
        // draws.
        chunk.decor.push_back(
            {"kaya_kucuk", sixteenths(1024), sixteenths(1024), 5, 0.25F, 1.5F, 0.25F + sixteenths(24)});
    }
    return chunk;
}

sim::Region hilly_region(sim::ChunkCoord origin, i32 radius) {
    sim::Region region(origin, radius);
    for (i32 row = -radius; row <= radius; ++row) {
        for (i32 column = -radius; column <= radius; ++column) {
            region.set_chunk(std::make_shared<ChunkData>(hilly_chunk({origin.cx + column, origin.cz + row})));
        }
    }
    return region;
}

Bytes encode_header(const worldgen::ChunkHeader& header) {
    return protocol::encode(header);
}

Bytes encode_body(const ChunkData& chunk) {
    return protocol::encode(chunk);
}

Bytes compress_body(ByteView body, size_t size_limit) {
    std::string block(LZ4_COMPRESSBOUND(body.size()), '\0');
    // LZ4 returns the compressed length, and the buffer shrinks to it from the worst case.
    block.resize(LZ4_compress_default(text_of(body).data(), block.data(), static_cast<int>(body.size()),
                                      static_cast<int>(block.size())));
    Bytes plain;
    // A raw LZ4 block does not tell its unpacked size, so a limit goes in front in 4 bytes. It is
    // written as given, even if the body is larger.
    append_little_endian(plain, static_cast<u32>(size_limit));
    append(plain, bytes_of(block));
    return plain;
}

// The layout is magic (4 bytes), header length (2), header, nonce (24), then the ciphertext with
// its 16-byte tag. Magic and header are authenticated but stay readable. The fixed nonce makes
// equal input give equal packs.
Bytes seal_pack(ByteView header, ByteView plain) {
    const Bytes nonce(24, 0x5A);
    Bytes associated = {'Z', 'V', 'P', '1'};
    Bytes pack = associated;
    append(associated, header);
    Bytes sealed(plain.size() + 16);
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), nullptr, plain.data(), plain.size(), associated.data(),
                                               associated.size(), nullptr, nonce.data(), PACK_KEY.data());
    append_little_endian(pack, static_cast<u16>(header.size()));
    for (const ByteView part : {header, ByteView(nonce), ByteView(sealed)}) append(pack, part);
    return pack;
}

Bytes build_pack(const ChunkData& chunk) {
    const Bytes body = encode_body(chunk);
    return seal_pack(encode_header(chunk.header), compress_body(body, body.size()));
}

protocol::Snapshot crowd_snapshot(u64 tick, u32 count) {
    std::minstd_rand random(static_cast<u32>(tick));
    const auto between = [&](i32 low, i32 high) { return std::uniform_int_distribution(low, high)(random); };
    protocol::Snapshot snapshot{.tick = tick, .me = protocol::SelfState{.fuel = 30}};
    for (u32 id = 1; id <= count; ++id) {
        snapshot.entities.push_back({id, static_cast<protocol::EntityKind>(between(0, 11)), between(-9000, 9000),
                                     between(0, 3000), between(-9000, 9000), static_cast<u16>(random()),
                                     static_cast<u8>(between(0, 15)), between(0, 10000)});
    }
    return snapshot;
}

std::vector<protocol::SnapshotFragment> fragments_of(const protocol::Snapshot& snapshot, size_t fragment_size) {
    const Bytes bytes = protocol::encode(snapshot);
    // Rounds up: 2500 bytes in fragments of 1000 make 3, the last with 500. The count is a u8, so
    // a snapshot must fit into 255 fragments.
    const auto count = static_cast<u8>((bytes.size() + fragment_size - 1) / fragment_size);
    std::vector<protocol::SnapshotFragment> fragments;
    for (u8 index = 0; index < count; ++index) {
        const auto first = bytes.begin() + index * fragment_size;
        fragments.push_back(
            {snapshot.tick, index, count, {first, index + 1 == count ? bytes.end() : first + fragment_size}});
    }
    return fragments;
}

}  // namespace zav::test
