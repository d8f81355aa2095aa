#pragma once

#include <string>
#include <vector>

#include "base/record.hpp"

namespace zav::worldgen {

/// The only flag that the client reads: nobody may walk into this chunk.
constexpr u8 CHUNK_BLOCKED = 0x04;

struct ChunkHeader {
    i32 cx{};
    i32 cz{};
    u32 epoch{};
    u16 aux_a{};
    u16 aux_b{};
    u32 aux_c{};
    ZAV_RECORD(ChunkHeader, cx, cz, epoch, aux_a, aux_b, aux_c);
};

struct Decor {
    std::string kind;
    f32 x{};  // from the chunk's low corner, as is z
    f32 z{};
    f32 y{};
    f32 rot{};  // in turns
    f32 scale{};
    f32 radius{};  // above 0 for an obstacle
    ZAV_RECORD(Decor, kind, x, z, y, rot, scale, radius);
};

/// One square of terrain.
struct ChunkData {
    ChunkHeader header;
    std::string biome;
    f32 fog{};
    f32 moth{};
    u8 flags{};
    std::vector<u16> heights;  // HEIGHT_COUNT samples, in rows of equal z
    std::vector<Decor> decor;
    ZAV_RECORD(ChunkData, header, biome, fog, moth, flags, heights, decor);
};

}  // namespace zav::worldgen
