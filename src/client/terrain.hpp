#pragma once

#include <algorithm>
#include <span>

#include "content/database.hpp"
#include "engine/math.hpp"
#include "sim-core/region.hpp"
#include "worldgen/terrain.hpp"

// The geometry of a chunk's mesh. It writes to plain memory, and needs no engine.

namespace zav::client {

/// The grid of one level of detail. Each level halves the cells along a side.
struct MeshGrid {
    explicit MeshGrid(i64 lod)
        : step(1 << std::clamp<i64>(lod, 0, 2)), cells(static_cast<i32>(worldgen::HEIGHT_SAMPLES - 1) / step) {}

    i32 step;   // samples from one vertex to the next
    i32 cells;  // along a side

    i32 index(i32 x, i32 z) const { return z * (cells + 1) + x; }

    // The grid itself, and a skirt on each of its four edges.
    size_t vertex_count() const { return (cells + 1) * (cells + 1) + 4 * (cells + 1); }
    size_t index_count() const { return 6 * cells * cells + 4 * 12 * cells; }
};

/// Sized as the grid says.
struct MeshArrays {
    std::span<engine::Vector3> positions;
    std::span<engine::Vector3> normals;
    std::span<engine::Vector2> uvs;
    std::span<engine::Color> colors;
    std::span<i32> indices;
};

/// Reads "#rrggbb". A component that cannot be read is middle grey.
engine::Color parse_palette_color(std::string_view text);

/// Fills `out` with the chunk's ground, placed at `corner` and coloured by its biome. Skirts hang from the edges to
/// hide the cracks towards neighbours of another level.
void build_chunk_mesh(const worldgen::ChunkData& chunk, MeshGrid grid, const content::ContentDb& content,
                      sim::GroundPoint corner, const MeshArrays& out);

}  // namespace zav::client
