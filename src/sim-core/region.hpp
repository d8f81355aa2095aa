#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "worldgen/chunk.hpp"

namespace zav::sim {

using SharedChunk = std::shared_ptr<const worldgen::ChunkData>;

/// A chunk's place in the world's grid.
struct ChunkCoord {
    i32 cx = 0;
    i32 cz = 0;

    ZAV_RECORD(ChunkCoord, cx, cz);
    auto operator<=>(const ChunkCoord&) const = default;
};

/// A point on the ground plane, in metres from the low corner of the origin chunk.
struct GroundPoint {
    f32 x = 0;
    f32 z = 0;
};

/// Which chunk, counted from the origin chunk, holds an x or a z.
i32 chunk_index(f32 coordinate);

/// Encloses the centres of a chunk's obstacles, in the chunk's own coordinates. They may lie outside the chunk.
struct ObstacleBounds {
    GroundPoint low{INFINITY, INFINITY};
    GroundPoint high{-INFINITY, -INFINITY};
    f32 largest_radius = 0;
};

struct RegionSlot {
    SharedChunk chunk;
    ObstacleBounds obstacles;
};

/// The loaded chunks within a square around the origin chunk.
class Region {
public:
    static constexpr i32 MAX_RADIUS = 256;

    static constexpr bool is_valid_radius(i32 radius) { return radius >= 0 && radius <= MAX_RADIUS; }

    /// Empty slots for the origin chunk and `radius` chunks on every side of it. The radius has to be valid.
    Region(ChunkCoord origin, i32 radius);

    /// The hub's floor: three chunks square, level at 3 m.
    static Region flat();

    /// Places a chunk where its header says; one outside the square is dropped.
    void set_chunk(SharedChunk chunk);

    /// The slot at a column and row counted from the origin chunk, if its chunk is loaded.
    const RegionSlot* slot(i64 column, i64 row) const;

    /// None where no chunk is loaded.
    std::optional<f32> height_at(GroundPoint point) const;

    /// Whether the point lies in a loaded chunk that nobody may walk into.
    bool is_blocked(GroundPoint point) const;

    // Between chunk coordinates and metres. Both work outside the square too, wrapping around at 32 bits.
    GroundPoint corner_of(ChunkCoord coord) const;
    ChunkCoord coord_at(GroundPoint point) const;

private:
    std::optional<size_t> slot_index(i64 column, i64 row) const;

    ChunkCoord origin_;
    i64 radius_;
    i64 side_;
    std::vector<RegionSlot> slots_;  // in rows of equal z
};

}  // namespace zav::sim
