/*
 * Times decoding and applying snapshots, opening chunk packs and replaying movement. Two
 * benchmarks serve as yardsticks: they do the bare map work or the bare library calls, and the
 * goals limit what the real code may take on top.
 */
#include <lz4.h>
#include <sodium.h>

#include <map>

#include "goals.hpp"
#include "protocol/assembler.hpp"
#include "protocol/codec.hpp"
#include "sim-core/movement.hpp"
#include "support/world.hpp"
#include "worldgen/pack.hpp"

namespace zav::bench {
namespace {

// The second goal is about scaling: ten times the entities may take at most twelve times as long.
const Goals GOALS = {
    {"snapshot_decode_apply/200", 0.5, "map_fill_and_copy_200"},
    {"snapshot_decode_apply/2000", 12, "snapshot_decode_apply/200"},
    {"decode_pack", 1.5, "decrypt_and_decompress"},
    {"replay_120_steps", 150},
};

void map_fill_and_copy_200(benchmark::State& state) {
    const protocol::Snapshot snapshot = test::crowd_snapshot(1, 200);
    for (auto _ : state) {
        std::map<u32, protocol::EntityState> filled;
        for (const protocol::EntityState& entity : snapshot.entities) filled[entity.id] = entity;
        auto copy = filled;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(map_fill_and_copy_200);

void snapshot_decode_apply(benchmark::State& state) {
    const Bytes bytes = protocol::encode(test::crowd_snapshot(1, static_cast<u32>(state.range())));
    protocol::SnapshotAssembler assembler;
    for (auto _ : state) {
        protocol::Snapshot snapshot = protocol::decode<protocol::Snapshot>(bytes).value();
        // The same bytes are decoded in each iteration, so the tick is moved past the last one to
        // make the snapshot a new one for the assembler.
        snapshot.tick = assembler.last_tick() + 1;
        benchmark::DoNotOptimize(std::get<protocol::AppliedSnapshot>(assembler.apply(std::move(snapshot))).tick);
    }
}
BENCHMARK(snapshot_decode_apply)->Arg(200)->Arg(2000);

void decrypt_and_decompress(benchmark::State& state) {
    const Bytes pack = test::build_pack(test::hilly_chunk({1, 2}));
    // The byte at index 4 is the length of a part that follows the first six bytes: if it is 5,
    // the nonce starts at 11. The nonce has 24 bytes and the sealed data fills the rest.
    const u8* nonce = &pack[6 + pack[4]];
    const ByteView sealed(nonce + 24, pack.data() + pack.size());
    Bytes associated(pack.data(), nonce);
    // Bytes 4 and 5 are not part of the authenticated data. With them left in, the tag would not
    // match.
    associated.erase(associated.begin() + 4, associated.begin() + 6);
    // The sealed data ends in a tag of 16 bytes, which the plain text lacks.
    Bytes plain(sealed.size() - 16);
    std::string body(1 << 16, '\0');
    if (sodium_init() < 0) state.SkipWithError("no libsodium");
    for (auto _ : state) {
        // LZ4 runs only if decryption succeeded. It skips the first four plain bytes and reports a
        // negative number if the body does not fit in 65536 bytes.
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, sealed.data(), sealed.size(),
                                                       associated.data(), associated.size(), nonce,
                                                       test::PACK_KEY.data()) != 0 ||
            LZ4_decompress_safe(text_of(plain).data() + 4, body.data(), static_cast<int>(plain.size() - 4), 1 << 16) <
                0) {
            state.SkipWithError("the pack does not open");
        }
    }
}
BENCHMARK(decrypt_and_decompress);

void decode_pack(benchmark::State& state) {
    const Bytes pack = test::build_pack(test::hilly_chunk({1, 2}));
    for (auto _ : state) benchmark::DoNotOptimize(worldgen::decode_pack(pack, test::PACK_KEY).value());
    state.counters["pack_bytes"] = static_cast<double>(pack.size());
}
BENCHMARK(decode_pack);

void replay_120_steps(benchmark::State& state) {
    const sim::Region region = test::hilly_region({0, 0}, 1);
    const sim::MoveContext context(region, test::test_content()->balance.movement);
    for (auto _ : state) {
        // A fresh body each time, so every iteration replays the same path of 120 steps, or 4 s of
        // movement.
        sim::BodyState body{{20, 0, 20}};
        for (int i = 0; i < 120; ++i) body = sim::step(body, {.move_x = 100, .move_z = 70}, context, 1.0F / 30);
        // A body that came to a halt would make the steps measure something other than movement.
        if (!body.moving) state.SkipWithError("the body is stuck");
    }
}
BENCHMARK(replay_120_steps);

}  // namespace
}  // namespace zav::bench
