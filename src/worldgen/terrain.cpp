/*
 * Gives the ground height between samples by bilinear interpolation: first along x in the two rows
 * around the point, then along z between the two results.
 */
#include "worldgen/terrain.hpp"

#include <algorithm>

#include "base/numeric.hpp"

namespace zav::worldgen {
namespace {

struct Cell {
    size_t index;
    f32 fraction;
};

/// The chunk's far edge belongs to the last cell, at fraction 1.
Cell cell_at(f32 coordinate) {
    const f32 inside = limit(coordinate, 0.0F, CHUNK_SIZE);
    // The cap of 63 leaves every cell a next sample: 64 m becomes index 63 with fraction 1, which
    // reads samples 63 and 64.
    const u32 index = std::min<u32>(saturate<u32>(inside), HEIGHT_SAMPLES - 2);
    return {index, inside - static_cast<f32>(index)};
}

}  // namespace

f32 sample_height(std::span<const u16> heights, f32 lx, f32 lz) {
    const Cell x = cell_at(lx);
    const Cell z = cell_at(lz);
    const auto along_row = [&](size_t row) {
        const size_t first = row * HEIGHT_SAMPLES + x.index;
        return mix(height_in_metres(heights[first]), height_in_metres(heights[first + 1]), x.fraction);
    };
    return mix(along_row(z.index), along_row(z.index + 1), z.fraction);
}

}  // namespace zav::worldgen
