/*
 * Answers questions about the client's world: ground heights, chunk coordinates, and a chunk's
 * mesh, decorations and properties. `region()` and `chunk()` are the gates: the other methods ask
 * one of them, or check `client_` themselves, and give an empty or zero value while nothing is
 * there. Horizontal positions inside a chunk are relative to its corner, so the mesh and the
 * decorations add `corner_of` to land in world coordinates.
 */
#include "base/find.hpp"
#include "base/numeric.hpp"
#include "client/expedition.hpp"
#include "client/terrain.hpp"

namespace zav::client {
namespace {

using engine::Array;
using engine::Dictionary;

// Keeps the low 32 bits of each number, so callers must pass coordinates that fit an `i32`.
sim::ChunkCoord to_coord(i64 cx, i64 cz) {
    return {static_cast<i32>(cx), static_cast<i32>(cz)};
}

}  // namespace

const sim::Region* ZavExpedition::region() const {
    return client_ && client_->region() ? &*client_->region() : nullptr;
}

/// Where there is a chunk there is also a region.
const worldgen::ChunkData* ZavExpedition::chunk(i64 cx, i64 cz) const {
    const sim::SharedChunk* loaded = region() ? find(client_->chunks(), to_coord(cx, cz)) : nullptr;
    return loaded ? loaded->get() : nullptr;
}

i64 ZavExpedition::loaded_chunks() const {
    return client_ ? std::ssize(client_->chunks()) : 0;
}

// Gives 0 both without a region and where the region has no height, so a 0 alone does not prove
// that there is ground.
f32 ZavExpedition::height_at(f32 x, f32 z) const {
    return region() ? region()->height_at({x, z}).value_or(0) : 0;
}

engine::Vector2 ZavExpedition::chunk_origin(i64 cx, i64 cz) const {
    if (!region()) return {};
    const auto [x, z] = region()->corner_of(to_coord(cx, cz));
    return {x, z};
}

engine::Vector2i ZavExpedition::chunk_at(f32 x, f32 z) const {
    if (!region()) return {};
    const auto [cx, cz] = region()->coord_at({x, z});
    return {cx, cz};
}

engine::ArrayMesh ZavExpedition::chunk_mesh(i64 cx, i64 cz, i64 lod) const {
    const worldgen::ChunkData* loaded = chunk(cx, cz);
    if (!loaded) return {};
    const MeshGrid grid(lod);
    engine::ArrayMesh::Surface surface{
        .positions = engine::PackedVector3Array(grid.vertex_count()),
        .normals = engine::PackedVector3Array(grid.vertex_count()),
        .uvs = engine::PackedVector2Array(grid.vertex_count()),
        .colors = engine::PackedColorArray(grid.vertex_count()),
        .indices = engine::PackedInt32Array(grid.index_count()),
    };
    // `edit()` opens the arrays inside `surface` for writing, so they need their full size before
    // this call, and the mesh is made only after it. `region()` needs no check here, because a
    // chunk was found.
    build_chunk_mesh(*loaded, grid, client_->content(), region()->corner_of(to_coord(cx, cz)),
                     {surface.positions.edit(), surface.normals.edit(), surface.uvs.edit(), surface.colors.edit(),
                      surface.indices.edit()});
    return engine::ArrayMesh(surface);
}

Array ZavExpedition::chunk_decor(i64 cx, i64 cz) const {
    const worldgen::ChunkData* loaded = chunk(cx, cz);
    if (!loaded) return {};
    const sim::GroundPoint corner = region()->corner_of(to_coord(cx, cz));
    // Only x and z are moved by the corner. A `rot` of 0.25 becomes a quarter turn in radians.
    return Array(loaded->decor, [corner](const worldgen::Decor& decor) -> Dictionary {
        return Dictionary()
            .set("kind", decor.kind)
            .set("pos", engine::Vector3{decor.x + corner.x, decor.y, decor.z + corner.z})
            .set("rot", decor.rot * FULL_TURN)
            .set("scale", decor.scale);
    });
}

Dictionary ZavExpedition::chunk_info(i64 cx, i64 cz) const {
    const worldgen::ChunkData* loaded = chunk(cx, cz);
    if (!loaded) return {};
    return Dictionary()
        .set("biome", loaded->biome)
        .set("fog", loaded->fog)
        .set("moth", loaded->moth)
        .set("flags", loaded->flags)
        .set("epoch", loaded->header.epoch);
}

// Reads the welcome's list, not the loaded chunks, so the answer does not depend on which chunks
// have arrived. A ground entry without a key counts as a wall too.
engine::Vector2iArray ZavExpedition::wall_chunks() const {
    std::vector<engine::Vector2i> walls;
    if (client_ && client_->welcome()) {
        for (const protocol::ChunkEntry& entry : client_->welcome()->world.chunks) {
            if (!entry.is_ground() || !entry.key) walls.push_back({entry.cx, entry.cz});
        }
    }
    return engine::Vector2iArray(walls);
}

}  // namespace zav::client
