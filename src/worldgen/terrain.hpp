#pragma once

#include "base/types.hpp"

namespace zav::worldgen {

constexpr f32 CHUNK_SIZE = 64;         // metres along a side
constexpr size_t HEIGHT_SAMPLES = 65;  // along a side: one every metre, both edges included
constexpr size_t HEIGHT_COUNT = HEIGHT_SAMPLES * HEIGHT_SAMPLES;
constexpr f32 HEIGHT_SCALE = 0.05F;
constexpr f32 HEIGHT_OFFSET = -100;

constexpr f32 height_in_metres(u16 sample) {
    return static_cast<f32>(sample) * HEIGHT_SCALE + HEIGHT_OFFSET;
}

/// The ground height at (lx, lz) metres from a chunk's low corner. `heights` holds HEIGHT_COUNT samples.
f32 sample_height(std::span<const u16> heights, f32 lx, f32 lz);

}  // namespace zav::worldgen
