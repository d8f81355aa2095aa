/*
 * Finds terrain for points given in metres from the origin chunk's low corner. A coordinate is
 * floored to a chunk index, the pair of indices picks a slot in one flat vector, and what is left
 * within the chunk goes to the height sampling. Slots start out empty until `set_chunk` fills
 * them, so a lookup outside the square or in an unfilled slot finds no chunk. Differences of chunk
 * coordinates are taken in 64 bits, where two 32-bit values can't overflow.
 */
#include "sim-core/region.hpp"

#include <cmath>

#include "base/numeric.hpp"
#include "worldgen/terrain.hpp"

namespace zav::sim {

using worldgen::CHUNK_SIZE;
using worldgen::ChunkData;

namespace {

// Rounds down, not towards zero: -1 m lies in chunk -1, not in chunk 0.
f32 whole_chunks(f32 coordinate) {
    return std::floor(coordinate * (1 / CHUNK_SIZE));
}

// -1 m gives -1 + 64 = 63. A tiny negative coordinate can round to exactly 64, which
// `sample_height` accepts as the far edge.
f32 within_chunk(f32 coordinate) {
    return coordinate - whole_chunks(coordinate) * CHUNK_SIZE;
}

ObstacleBounds bounds_of(const std::vector<worldgen::Decor>& decor) {
    ObstacleBounds bounds;
    for (const worldgen::Decor& item : decor) {
        // Written as a negation so that a NaN radius is skipped too.
        if (!(item.radius > 0)) continue;
        bounds.low = {std::fmin(bounds.low.x, item.x), std::fmin(bounds.low.z, item.z)};
        bounds.high = {std::fmax(bounds.high.x, item.x), std::fmax(bounds.high.z, item.z)};
        bounds.largest_radius = std::fmax(bounds.largest_radius, item.radius);
    }
    // Without obstacles, low is still above high, so no point falls within the bounds.
    return bounds;
}

}  // namespace

i32 chunk_index(f32 coordinate) {
    return saturate<i32>(whole_chunks(coordinate));
}

Region::Region(ChunkCoord origin, i32 radius)
    : origin_(origin), radius_(radius), side_(2 * radius_ + 1), slots_(side_ * side_) {}

Region Region::flat() {
    // 2060 * 0.05 - 100 = 3.
    constexpr u16 THREE_METRES = 2060;
    Region region({0, 0}, 1);
    for (const i32 cz : {-1, 0, 1}) {
        for (const i32 cx : {-1, 0, 1}) {
            region.set_chunk(std::make_shared<ChunkData>(ChunkData{
                .header = {.cx = cx, .cz = cz, .aux_a = 1},
                .biome = "kiyi",
                .flags = 0x02,
                .heights = std::vector<u16>(worldgen::HEIGHT_COUNT, THREE_METRES),
            }));
        }
    }
    return region;
}

void Region::set_chunk(SharedChunk chunk) {
    const auto index = slot_index(i64{chunk->header.cx} - origin_.cx, i64{chunk->header.cz} - origin_.cz);
    if (!index) return;
    // Has to come before the next line, which moves the chunk away.
    slots_[*index].obstacles = bounds_of(chunk->decor);
    slots_[*index].chunk = std::move(chunk);
}

const RegionSlot* Region::slot(i64 column, i64 row) const {
    const auto index = slot_index(column, row);
    return index && slots_[*index].chunk ? &slots_[*index] : nullptr;
}

std::optional<f32> Region::height_at(GroundPoint point) const {
    const RegionSlot* ground = slot(chunk_index(point.x), chunk_index(point.z));
    if (!ground) return std::nullopt;
    return worldgen::sample_height(ground->chunk->heights, within_chunk(point.x), within_chunk(point.z));
}

bool Region::is_blocked(GroundPoint point) const {
    const RegionSlot* ground = slot(chunk_index(point.x), chunk_index(point.z));
    // An unloaded chunk counts as not blocked; `height_at` is what tells that it is missing.
    return ground && (ground->chunk->flags & worldgen::CHUNK_BLOCKED) != 0;
}

GroundPoint Region::corner_of(ChunkCoord coord) const {
    const auto metres = [](i64 chunks) { return static_cast<f32>(static_cast<i32>(chunks)) * CHUNK_SIZE; };
    return {metres(i64{coord.cx} - origin_.cx), metres(i64{coord.cz} - origin_.cz)};
}

ChunkCoord Region::coord_at(GroundPoint point) const {
    return {static_cast<i32>(i64{chunk_index(point.x)} + origin_.cx),
            static_cast<i32>(i64{chunk_index(point.z)} + origin_.cz)};
}

std::optional<size_t> Region::slot_index(i64 column, i64 row) const {
    if (std::abs(column) > radius_ || std::abs(row) > radius_) return std::nullopt;
    // With radius 1 a side is 3, so column -1 of row 0 is slot (0 + 1) * 3 - 1 + 1 = 3.
    return (row + radius_) * side_ + column + radius_;
}

}  // namespace zav::sim
