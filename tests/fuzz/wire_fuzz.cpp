// Feeds everything that a server controls to the code that reads it. The first byte of an input picks the target.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "protocol/assembler.hpp"
#include "protocol/codec.hpp"
#include "protocol/hub.hpp"
#include "sim-core/movement.hpp"
#include "support/world.hpp"
#include "worldgen/pack.hpp"

namespace zav {
namespace {

// Aborts in release builds too, where an `assert` would be compiled out, and the fuzzer reports
// that as a crash.
void require(bool condition) {
    if (!condition) std::abort();
}

/// Compares bytes, since a NaN is not equal to itself.
template <class T>
void decode_and_round_trip(ByteView bytes) {
    const std::optional<T> value = protocol::decode<T>(bytes);
    if (!value) return;
    const Bytes written = protocol::encode(*value);
    // The first encoding is the reference, not the input, so a value may be written differently
    // from how it came. What was written has to decode again, or `value()` throws.
    require(protocol::encode(protocol::decode<T>(written).value()) == written);
}

void assemble(ByteView bytes) {
    FuzzedDataProvider source(bytes.data(), bytes.size());
    protocol::SnapshotAssembler assembler;
    while (source.remaining_bytes() > 0) {
        // Braces evaluate from left to right, so an input is read in the same order by any
        // compiler. The narrow ranges make complete sets likelier, yet still yield a count of 0
        // and an index past the count.
        const auto outcome = assembler.push_fragment(
            {source.ConsumeIntegral<u8>(), source.ConsumeIntegralInRange<u8>(0, 2),
             source.ConsumeIntegralInRange<u8>(0, 3), source.ConsumeBytes<u8>(source.ConsumeIntegral<u8>())});
        if (const auto* applied = std::get_if<protocol::AppliedSnapshot>(&outcome)) {
            // Comparing addresses also exposes two entities with one id, since `find` can return
            // only one of them.
            for (const auto& entity : applied->entities.all()) require(applied->entities.find(entity.id) == &entity);
        }
    }
}

void open_and_walk(ByteView pack) {
    auto chunk = worldgen::decode_pack(pack, test::PACK_KEY);
    if (!chunk) return;
    sim::Region region({0, 0}, 1);
    region.set_chunk(std::make_shared<worldgen::ChunkData>(std::move(*chunk)));
    const sim::MoveContext context(region, test::shipped_content()->balance.movement);
    sim::BodyState body;
    for (int i = 0; i < 8; ++i) body = sim::step(body, {.move_x = 127, .move_z = 60, .buttons = 8}, context, 1);
}

/// The input is laid over a good body, which chance alone would never find, and sealed to get past the decryption.
void open_spoiled_body(ByteView bytes) {
    // Built once for the process, as the target runs for many inputs. It must not be empty, or
    // `size() - 1` below would wrap around.
    static const Bytes good_body = test::encode_body(test::hilly_chunk({0, 0}));
    FuzzedDataProvider source(bytes.data(), bytes.size());
    Bytes body = good_body;
    while (source.remaining_bytes() > 0) {
        body[source.ConsumeIntegralInRange<size_t>(0, body.size() - 1)] = source.ConsumeIntegral<u8>();
    }
    open_and_walk(test::seal_pack(test::encode_header({.epoch = 7}), test::compress_body(body, body.size())));
}

using Target = void (*)(ByteView);

// The place in this table is the value of an input's first byte, from 0 to 8, so reordering it
// would hand saved inputs to other targets. The three entries after `assemble` start one layer
// deeper each: a whole pack, its sealed content, and the body before compression.
constexpr Target TARGETS[] = {
    decode_and_round_trip<protocol::HubServerMessage>,
    decode_and_round_trip<protocol::ExpeditionServerMessage>,
    decode_and_round_trip<protocol::ServerDatagram>,
    decode_and_round_trip<protocol::Snapshot>,
    assemble,
    open_and_walk,
    [](ByteView plain) { open_and_walk(test::seal_pack({}, plain)); },
    [](ByteView body) { open_and_walk(test::seal_pack({}, test::compress_body(body, body.size()))); },
    open_spoiled_body,
};

}  // namespace
}  // namespace zav

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is tested first, since an empty input has no first byte. A first byte past the
    // table picks nothing.
    if (size > 0 && data[0] < std::size(zav::TARGETS)) zav::TARGETS[data[0]]({data + 1, size - 1});
    return 0;
}
