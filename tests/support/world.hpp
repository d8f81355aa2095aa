#pragma once

#include <functional>
#include <memory>

#include "content/database.hpp"
#include "protocol/datagrams.hpp"
#include "protocol/expedition.hpp"
#include "protocol/snapshot.hpp"
#include "sim-core/region.hpp"

// What the servers would make: terrain, packs and snapshots.

namespace zav::test {

/// If the files are broken, throws the error that the engine would show.
content::ContentDb load_shipped_content();
const std::shared_ptr<const content::ContentDb>& shipped_content();

/// The shipped content with a tick rate and a movement balance of its own, so that tuning the game changes no test.
const std::shared_ptr<const content::ContentDb>& test_content();

/// A chunk without decor whose raw sample at column x and row z is `sample(x, z)`.
worldgen::ChunkData make_chunk(sim::ChunkCoord coord, const std::function<int(int x, int z)>& sample);

/// Walkable hills that run on across chunk borders, with 60 obstacles. The same for the same coordinates.
worldgen::ChunkData hilly_chunk(sim::ChunkCoord coord);

/// Hilly chunks in every slot.
sim::Region hilly_region(sim::ChunkCoord origin, i32 radius);

constexpr protocol::PackKey PACK_KEY = {1, 2, 3, 4, 5};

// The stages of making a pack, so that a test can spoil any one of them.
Bytes encode_header(const worldgen::ChunkHeader& header);
Bytes encode_body(const worldgen::ChunkData& chunk);
Bytes compress_body(ByteView body, size_t size_limit);
Bytes seal_pack(ByteView header, ByteView plain);
Bytes build_pack(const worldgen::ChunkData& chunk);

/// A full snapshot of `count` scattered entities, with ids from 1, and a `SelfState`.
protocol::Snapshot crowd_snapshot(u64 tick, u32 count);

std::vector<protocol::SnapshotFragment> fragments_of(const protocol::Snapshot& snapshot, size_t fragment_size = 1000);

}  // namespace zav::test
