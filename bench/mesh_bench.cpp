/*
 * Times building the level 0 mesh of one hilly chunk, against a fixed limit of 100 µs.
 */
#include "client/terrain.hpp"
#include "goals.hpp"
#include "support/world.hpp"

namespace zav::bench {
namespace {

const Goals GOALS = {{"mesh_geometry_level_0", 100}};

void mesh_geometry_level_0(benchmark::State& state) {
    const worldgen::ChunkData chunk = test::hilly_chunk({1, 2});
    const client::MeshGrid grid(0);
    // The buffers get their sizes from the grid and are reused by all iterations, so allocating
    // them is not timed.
    std::vector<engine::Vector3> positions(grid.vertex_count());
    std::vector<engine::Vector3> normals(grid.vertex_count());
    std::vector<engine::Vector2> uvs(grid.vertex_count());
    std::vector<engine::Color> colors(grid.vertex_count());
    std::vector<i32> indices(grid.index_count());
    for (auto _ : state) {
        build_chunk_mesh(chunk, grid, *test::shipped_content(), {64, 128}, {positions, normals, uvs, colors, indices});
        // Keeps the compiler from dropping writes to buffers that nothing reads.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(mesh_geometry_level_0);

}  // namespace
}  // namespace zav::bench
