/*
 * Checks how a region maps points, measured from the corner of its central chunk, to chunks 64 m
 * wide and to ground heights. Chunks built by ramp rise by 1 m per metre of x and 2 m per metre of
 * z, so a height tells which spot was sampled.
 */
#include "sim-core/region.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/world.hpp"
#include "worldgen/terrain.hpp"

namespace zav::sim {
namespace {

SharedChunk ramp(ChunkCoord coord) {
    return std::make_shared<worldgen::ChunkData>(
        test::make_chunk(coord, [](int x, int z) { return 2000 + 20 * x + 40 * z; }));
}

TEST(Region, TheHubFloorEndsAtItsEdges) {
    const Region floor = Region::flat();
    EXPECT_EQ(floor.height_at({-64, 127.99F}), 3.0F);
    EXPECT_FALSE(floor.height_at({128, 0}));
    EXPECT_FALSE(floor.height_at({0, -64.01F}));
}

TEST(Region, SamplesTheChunkUnderAPoint) {
    Region region({10, -5}, 1);
    region.set_chunk(ramp({9, -5}));
    region.set_chunk(ramp({12, -5}));  // outside
    // x = -0.5 lies in chunk 9 at 63.5 m from its corner, and z adds 2 * 10.25.
    EXPECT_NEAR(region.height_at({-0.5F, 10.25F}).value(), 63.5 + 20.5, 1e-4);
    EXPECT_FALSE(region.height_at({0, 0}));
    EXPECT_FALSE(region.height_at({128, 0}));
    EXPECT_EQ(region.coord_at({-0.001F, 64}), (ChunkCoord{9, -4}));
    // Points off the grid are clamped to its edge, here 70 to 64 and -3 to 0.
    EXPECT_EQ(worldgen::sample_height(ramp({})->heights, 70, -3), worldgen::height_in_metres(2000 + 20 * 64));
}

TEST(Region, TakesExtremeCoordinates) {
    Region region({INT32_MAX, INT32_MIN}, 1);
    region.set_chunk(ramp({INT32_MIN, INT32_MIN}));  // a neighbour only if the difference wrapped
    region.set_chunk(ramp({INT32_MAX, INT32_MIN}));
    EXPECT_FALSE(region.height_at({64, 0}));
    for (const f32 far : {INFINITY, -INFINITY, 1e30F}) EXPECT_FALSE(region.height_at({far, 0}));
    EXPECT_TRUE(std::isnan(region.height_at({NAN, 0}).value()));
    // Chunk numbers wrap: INT32_MAX + 1 is INT32_MIN, and INT32_MIN twice is 0.
    EXPECT_EQ(region.coord_at({64, -INFINITY}), (ChunkCoord{INT32_MIN, 0}));
    EXPECT_EQ(region.corner_of({INT32_MIN, INT32_MIN}).x, 64);
}

}  // namespace
}  // namespace zav::sim
